#include "MainWindow.h"
#include "ui/Theme.h"

#include "MenuBuilder.h"
#include "session/BuildInfo.h"
#include "session/Settings.h"
#include "editing/AuthorListModel.h"
#include "editing/AuthorPaneController.h"
#include "navigator/FolderTreeModel.h"
#include "navigator/NavigatorController.h"
#include "quotelist/QuickFilterBox.h"
#include "quotelist/QuoteListView.h"
#include "quotelist/StatusCounts.h"
#include "ui/HelpWindow.h"
#include "ui/HistoryComboBox.h"
#include "ui/MessageDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace
{

constexpr int kDesignedLeft = 254;
constexpr int kDesignedTop = 104;
constexpr int kDesignedWidth = 692;
constexpr int kDesignedHeight = 473;

QLabel* makeLabel(const QString& text, QWidget* parent, const char* objectName)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(objectName));
    return l;
}

QToolBar* paneToolbar(QWidget* parent, const char* objectName)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QString::fromLatin1(objectName));
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Pane toolbars share a narrow caption bar with their title.
    bar->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; padding: 0px; border: none; } "
                                      "QToolButton { padding: 1px; margin: 0px; }"));
    return bar;
}

} // namespace

MainWindow::MainWindow(const MainWindowOptions& options, QWidget* parent)
    : QMainWindow(parent), m_options(options), m_commands(this), m_session(options.dataDir),
      m_settings(std::make_unique<PithbookSettings>())
{
    setObjectName(QStringLiteral("TMain"));
    setWindowTitle(QCoreApplication::translate("TMain", "Ovix - Pithbook"));
    setWindowIcon(QIcon(QStringLiteral(":/share/icons/app/pithbook.svg")));
    // The window is laid out for Verdana 8 point; where Verdana is missing the
    // system's sans font at the same size keeps the bars from overflowing.
    QFont f(QStringLiteral("Verdana"));
    f.setPointSize(8);
    if (!f.exactMatch())
        f = QFont(QApplication::font().family(), 8);
    setFont(f);
    // Every command lives on the window, so the keys of entries that menus
    // hold hidden still work.
    for (int i = 0; i < int(Cmd::Count); ++i)
        addAction(m_commands.action(Cmd(i)));
    buildFrame();
    wireCommands();
    setGeometry(kDesignedLeft, kDesignedTop, kDesignedWidth, kDesignedHeight);

    // The status and the command states follow every user action once the
    // event queue is empty.
    m_idleRefresh = new QTimer(this);
    m_idleRefresh->setSingleShot(true);
    m_idleRefresh->setInterval(0);
    connect(m_idleRefresh, &QTimer::timeout, this, &MainWindow::refreshStatus);
    wireRefresh();
}

// The status and the command states follow what they are made of: the
// database, the focused folder or author, the selected rows, the keyboard
// focus (cut, copy and paste go where it is), the clipboard and the search
// box. Many of these come at once; one refresh runs when they are done.
void MainWindow::wireRefresh()
{
    const auto later = [this] { scheduleRefresh(); };
    connect(qApp, &QApplication::focusChanged, this, later);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, later);
    for (auto signal : {&DatabaseSession::replaced, &DatabaseSession::quotesChanged,
                        &DatabaseSession::authorsChanged, &DatabaseSession::foldersChanged,
                        &DatabaseSession::historyChanged, &DatabaseSession::stepApplied})
        connect(&m_session, signal, this, later);
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_folderTree),
                                    static_cast<QAbstractItemView*>(m_authorView),
                                    static_cast<QAbstractItemView*>(m_quoteList)}) {
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, later);
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, later);
        QAbstractItemModel* model = view->model();
        connect(model, &QAbstractItemModel::modelReset, this, later);
        connect(model, &QAbstractItemModel::rowsInserted, this, later);
        connect(model, &QAbstractItemModel::rowsRemoved, this, later);
        connect(model, &QAbstractItemModel::dataChanged, this, later);
    }
    connect(m_preview, &QTextBrowser::selectionChanged, this, later);
    connect(m_searchBox, &QComboBox::editTextChanged, this, later);
    // The focused folder's stored count is what its list shows.
    QuoteListModel* list = m_quoteList->quoteModel();
    const auto keepCount = [this, list] {
        FolderNode* focused = m_viewState.AuthorMode ? nullptr : m_navigator->focusedFolder();
        if (focused && focused->data().QuoteCount != list->listedCount())
            m_navigator->setQuoteCount(focused, list->listedCount());
    };
    connect(list, &QAbstractItemModel::modelReset, this, keepCount);
    connect(list, &QAbstractItemModel::rowsInserted, this, keepCount);
    connect(list, &QAbstractItemModel::rowsRemoved, this, keepCount);
}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::captionBar(const QString& caption, QToolBar* toolbar, const char* objectName)
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QString::fromLatin1(objectName));
    bar->setFixedHeight(28);
    bar->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(2, 0, 2, 0);
    auto* label = new QLabel(caption, bar);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    layout->addWidget(label);
    layout->addStretch();
    if (toolbar)
        layout->addWidget(toolbar, 0, Qt::AlignRight);
    return bar;
}

// A pane: its caption bar (title and toolbar of commands) above the view the
// caller adds, which takes the rest of the height.
QWidget* MainWindow::paneBlock(QWidget* parent, const char* objectName, const QString& caption,
                          const char* captionName, const char* toolbarName,
                          std::initializer_list<Cmd> commands, QWidget** captionOut)
{
    auto* block = new QWidget(parent);
    block->setObjectName(QString::fromLatin1(objectName));
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QToolBar* tools = paneToolbar(block, toolbarName);
    for (Cmd c : commands)
        tools->addAction(m_commands.action(c));
    *captionOut = captionBar(caption, tools, captionName);
    layout->addWidget(*captionOut);
    return block;
}

void MainWindow::buildFrame()
{
    // Menu bar with the help links and the small picture at its right edge.
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("TBToolbar1"));
    MenuBuilder::buildMenuBar(bar, m_commands, &m_reopenMenu, &m_toolsMenu);
    m_quotationsMenu = bar->findChild<QMenu*>(QStringLiteral("menuQuotations"));
    auto* corner = new QWidget(bar);
    corner->setObjectName(QStringLiteral("RzPanelMenu"));
    auto* cornerLayout = new QHBoxLayout(corner);
    cornerLayout->setContentsMargins(0, 0, 2, 0);
    cornerLayout->setSpacing(0);
    auto* links = new QToolBar(corner);
    links->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; padding: 0px; border: none; } "
                                        "QToolButton { padding: 0px 1px; font-size: 7pt; }"));
    MenuBuilder::buildHelpLinkToolbar(links, m_commands,
                                      QUrl(QStringLiteral(PITHBOOK_WEBSITE)).host(),
                                      QStringLiteral(PITHBOOK_SUPPORT_EMAIL));
    cornerLayout->addWidget(links);
    auto* image = new QLabel(corner);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(QIcon(QStringLiteral(":/share/icons/app/menubar-image.svg")).pixmap(56, 20));
    image->setFixedSize(56, 20);
    cornerLayout->addWidget(image);
    bar->setCornerWidget(corner, Qt::TopRightCorner);
    m_menuCorner = corner;
    m_menuImage = image;

    // The toolbar panel.
    m_mainToolbar = new QToolBar(QCoreApplication::translate("TMain", "Main toolbar"), this);
    MenuBuilder::buildMainToolbar(m_mainToolbar, m_commands, &m_openDropDown);
    m_mainToolbar->setIconSize(QSize(24, 24));
    m_mainToolbar->setMovable(false);
    addToolBar(Qt::TopToolBarArea, m_mainToolbar);
    m_secondToolbar = new QToolBar(QCoreApplication::translate("TMain", "Second toolbar"), this);
    MenuBuilder::buildSecondToolbar(m_secondToolbar, m_commands);
    m_secondToolbar->setIconSize(QSize(24, 24));
    m_secondToolbar->setMovable(false);
    addToolBar(Qt::TopToolBarArea, m_secondToolbar);

    // Work area between the thin gradient bar and the bottom bar.
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_gradient = new QWidget(central);
    m_gradient->setObjectName(QStringLiteral("CyberGradPanel1"));
    m_gradient->setFixedHeight(9);
    column->addWidget(m_gradient);

    auto* work = new QWidget(central);
    work->setObjectName(QStringLiteral("RzPanel12"));
    auto* workLayout = new QHBoxLayout(work);
    workLayout->setContentsMargins(0, 0, 0, 0);
    m_splitter1 = new ThemedSplitter(Qt::Horizontal, work);
    m_splitter1->setObjectName(QStringLiteral("Splitter1"));
    m_splitter1->setHandleWidth(9);
    m_splitter1->setChildrenCollapsible(false);
    m_sidePanel = buildSidePanel();
    m_splitter1->addWidget(m_sidePanel);
    m_rightArea = new QStackedWidget(m_splitter1);
    m_rightArea->setObjectName(QStringLiteral("RightArea"));
    m_welcome = buildWelcomePanel();
    m_quoteArea = buildQuoteArea();
    m_rightArea->addWidget(m_welcome);
    m_rightArea->addWidget(m_quoteArea);
    m_splitter1->addWidget(m_rightArea);
    m_splitter1->setStretchFactor(1, 1);
    m_splitter1->setSizes({232, kDesignedWidth - 232 - 9});
    workLayout->addWidget(m_splitter1);
    column->addWidget(work, 1);

    m_bottomBar = buildBottomBar();
    column->addWidget(m_bottomBar);
    setCentralWidget(central);
    statusBar()->hide();
}

QWidget* MainWindow::buildSidePanel()
{
    auto* side = new QWidget(this);
    side->setObjectName(QStringLiteral("RzPanel1"));
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter3 = new ThemedSplitter(Qt::Vertical, side);
    m_splitter3->setObjectName(QStringLiteral("Splitter3"));
    m_splitter3->setChildrenCollapsible(false);

    QWidget* navBlock =
        paneBlock(m_splitter3, "RzPanel2", QCoreApplication::translate("TMain", " Navigator"),
                  "NavigatorCaption", "TBToolbar5",
                  {Cmd::FolderAdd, Cmd::SubfolderAdd, Cmd::FolderRename, Cmd::FolderDelete,
                   Cmd::FolderIcon, Cmd::FolderFlag, Cmd::FolderColor},
                  &m_navigatorCaption);
    m_folderTree = new QTreeView(navBlock);
    m_folderTree->setObjectName(QStringLiteral("vst"));
    m_folderTree->setAccessibleName(QCoreApplication::translate("TMain", "Folders"));
    m_folderTree->setHeaderHidden(true);
    m_folderTree->setUniformRowHeights(true);
    m_folderModel = new FolderTreeModel(this);
    m_folderTree->setModel(m_folderModel);
    navBlock->layout()->addWidget(WithRangeBar(m_folderTree, &m_rangeBars[0], navBlock));

    QWidget* authorBlock = paneBlock(
        m_splitter3, "RzPanel5", QCoreApplication::translate("TMain", " Authors"), "AuthorsCaption",
        "TBToolbar6",
        {Cmd::AuthorAdd, Cmd::AuthorEdit, Cmd::AuthorDelete, Cmd::AuthorEmail, Cmd::AuthorHomePage},
        &m_authorsCaption);
    m_authorView = new QTreeView(authorBlock);
    m_authorView->setObjectName(QStringLiteral("vstAuthors"));
    m_authorView->setAccessibleName(QCoreApplication::translate("TMain", "Authors"));
    m_authorView->setRootIsDecorated(false);
    m_authorView->setUniformRowHeights(true);
    m_authorView->setSortingEnabled(false);
    m_authorModel = new AuthorListModel(this);
    m_authorView->setModel(m_authorModel);
    m_authorView->header()->resizeSection(AuthorListModel::NameColumn, 164);
    m_authorView->header()->resizeSection(AuthorListModel::QuotesColumn, 50);
    Theme::markHeader(m_authorView->header());
    authorBlock->layout()->addWidget(WithRangeBar(m_authorView, &m_rangeBars[1], authorBlock));

    m_splitter3->addWidget(navBlock);
    m_splitter3->addWidget(authorBlock);
    m_splitter3->setStretchFactor(0, 1);
    m_splitter3->setSizes({kDesignedHeight - 145, 145});
    layout->addWidget(m_splitter3);
    return side;
}

QWidget* MainWindow::buildWelcomePanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("RzPanelHome"));
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 12);

    auto* band = new QLabel(panel);
    band->setObjectName(QStringLiteral("WelcomeBand"));
    band->setPixmap(QIcon(QStringLiteral(":/share/icons/app/welcome-band.svg")).pixmap(600, 60));
    band->setScaledContents(true);
    band->setFixedHeight(60);
    band->setMinimumWidth(1); // the picture stretches; it must not widen the panel
    layout->addWidget(band);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 12, 24, 0);
    body->setSpacing(10);
    QLabel* subtitle = makeLabel(QStringLiteral(PITHBOOK_SUBTITLE), panel, "lblSubtitle");
    subtitle->setWordWrap(true);
    QFont sf = subtitle->font();
    sf.setPointSizeF(sf.pointSizeF() * 1.3);
    subtitle->setFont(sf);
    body->addWidget(subtitle);
    QLabel* welcome =
        makeLabel(QCoreApplication::translate("TMain", "Welcome"), panel, "lblWelcome");
    QFont wf = welcome->font();
    wf.setPointSizeF(wf.pointSizeF() * 2.0);
    wf.setBold(true);
    welcome->setFont(wf);
    body->addWidget(welcome);

    QLabel* help = makeLabel(
        QStringLiteral(
            "<a href=\"help\">For further help on using Pithbook, see the built-in help file.</a>"),
        panel, "lblHelp");
    help->setCursor(Qt::PointingHandCursor);
    help->setWordWrap(true);
    connect(help, &QLabel::linkActivated, this,
            [this] { m_commands.action(Cmd::HelpOnPithbook)->trigger(); });
    body->addWidget(help);
    QLabel* contact = makeLabel(
        QCoreApplication::translate(
            "TMain", "For additional help and direct customer support from Ovix, contact:"),
        panel, "lblContact");
    contact->setWordWrap(true);
    body->addWidget(contact);
    QLabel* mail = makeLabel(
        QStringLiteral("<a href=\"mail\">%1</a>").arg(QStringLiteral(PITHBOOK_SUPPORT_EMAIL)),
        panel, "lblSupportEmail");
    mail->setCursor(Qt::PointingHandCursor);
    connect(mail, &QLabel::linkActivated, this,
            [this] { m_commands.action(Cmd::SupportEmail)->trigger(); });
    body->addWidget(mail);
    body->addStretch();
    layout->addLayout(body, 1);

    QLabel* version =
        makeLabel(QCoreApplication::translate("TMain", "Pithbook version %1\n%2")
                      .arg(QStringLiteral(PITHBOOK_VERSION), QStringLiteral(PITHBOOK_SLOGAN)),
                  panel, "lblVersion");
    version->setAlignment(Qt::AlignHCenter);
    layout->addWidget(version);
    return panel;
}

QWidget* MainWindow::buildQuoteArea()
{
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("RzPanel3"));
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new ThemedSplitter(Qt::Vertical, area);
    split->setObjectName(QStringLiteral("ExSplitter1"));
    split->setChildrenCollapsible(false);

    m_quoteList = new QuoteListView(area);
    m_quoteList->setModel(new QuoteListModel(m_quoteList));
    m_quoteList->setAccessibleName(QCoreApplication::translate("TMain", "Quotations"));
    Theme::markHeader(m_quoteList->header());

    QWidget* preview =
        paneBlock(split, "RzPanel15", QCoreApplication::translate("TMain", " Quote Preview"),
                  "PreviewCaption", "TBToolbar8",
                  {Cmd::PreviewSelectAll, Cmd::PreviewDeselect, Cmd::PreviewCopySelected,
                   Cmd::PreviewCopyAll, Cmd::PreviewZoomIn, Cmd::PreviewZoomOut,
                   Cmd::PreviewZoomNormal, Cmd::PreviewPrevious, Cmd::PreviewNext},
                  &m_previewCaption);
    m_preview = new QTextBrowser(preview);
    m_preview->setObjectName(QStringLiteral("prve"));
    m_preview->setAccessibleName(QCoreApplication::translate("TMain", "Quotation text"));
    preview->layout()->addWidget(WithRangeBar(m_preview, &m_rangeBars[3], preview));

    split->addWidget(WithRangeBar(m_quoteList, &m_rangeBars[2], split));
    split->addWidget(preview);
    split->setStretchFactor(0, 1);
    split->setSizes({300, 118});
    layout->addWidget(split);
    return area;
}

QWidget* MainWindow::buildBottomBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("CyberGradPanel2"));
    bar->setFixedHeight(36);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 0, 4, 0);
    auto* counts = new QGridLayout;
    counts->setVerticalSpacing(0);
    counts->setHorizontalSpacing(8); // a six-digit count does not run into the size
    m_panelFolders =
        makeLabel(QCoreApplication::translate("TMain", " Folders: 0"), bar, "pnlFolders");
    m_panelQuotes = makeLabel(QCoreApplication::translate("TMain", " Quotes: 0"), bar, "pnlQuotes");
    m_panelAuthors =
        makeLabel(QCoreApplication::translate("TMain", " Authors: 0"), bar, "pnlAuthors");
    m_panelSize =
        makeLabel(QCoreApplication::translate("TMain", " DB Size: 000.0 MB"), bar, "pnlSize");
    for (QLabel* l : {m_panelFolders, m_panelQuotes})
        l->setMinimumWidth(90);
    for (QLabel* l : {m_panelAuthors, m_panelSize})
        l->setMinimumWidth(99);
    counts->addWidget(m_panelFolders, 0, 0);
    counts->addWidget(m_panelQuotes, 1, 0);
    counts->addWidget(m_panelAuthors, 0, 1);
    counts->addWidget(m_panelSize, 1, 1);
    layout->addLayout(counts);
    m_panelBackground = makeLabel(QString(), bar, "pnlBackground");
    m_panelBackground->setWordWrap(true); // two lines fit the bar
    m_panelBackground->setToolTip(QCoreApplication::translate(
        "TMain", "Changes made meanwhile are written as soon as this is done."));
    m_panelBackground->hide();
    layout->addWidget(m_panelBackground);
    layout->addStretch();

    auto* search = new QWidget(bar);
    search->setObjectName(QStringLiteral("RzPanel4"));
    auto* searchLayout = new QHBoxLayout(search);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QCoreApplication::translate("TMain", "Search for:  "), search);
    m_searchBox = new HistoryComboBox(search);
    m_searchBox->setObjectName(QStringLiteral("RzMultiEdit1"));
    m_searchBox->setAccessibleName(QCoreApplication::translate("TMain", "Quick search"));
    m_searchBox->setMinimumWidth(160);
    label->setBuddy(m_searchBox);
    QToolBar* searchTools = paneToolbar(search, "SearchToolbar");
    searchTools->addAction(m_commands.action(Cmd::FindFirst));
    searchTools->addAction(m_commands.action(Cmd::FindNext));
    searchTools->addAction(m_commands.action(Cmd::ClearHistory));
    searchTools->addSeparator();
    searchTools->addAction(m_commands.action(Cmd::AdvancedSearch));
    m_filterBox = new QuickFilterBox(search);
    m_filterBox->setObjectName(QStringLiteral("edQuickFilter"));
    m_filterBox->setAccessibleName(QCoreApplication::translate("TMain", "Filter the list"));
    m_filterBox->setPlaceholderText(QCoreApplication::translate("TMain", "Filter"));
    m_filterBox->setToolTip(QCoreApplication::translate(
        "TMain", "Shows only the quotations whose text, author or source holds what you type "
                 "(Ctrl+Shift+F; Esc clears)"));
    m_filterBox->setClearButtonEnabled(true);
    m_filterBox->setFixedWidth(110);
    searchLayout->addWidget(m_filterBox);
    searchLayout->addSpacing(6);
    searchLayout->addWidget(label);
    searchLayout->addWidget(m_searchBox);
    searchLayout->addWidget(searchTools);
    layout->addWidget(search);
    return bar;
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    fitMenuBarCorner();
    // A narrow window gives its bottom bar to the status panels.
    if (QWidget* search = findChild<QWidget*>(QStringLiteral("RzPanel4")))
        search->setVisible(width() >= 630);
}

// The menus come first: when the window is too narrow for them and the help
// links beside them, the small picture goes, then the links.
void MainWindow::fitMenuBarCorner()
{
    if (!m_menuCorner)
        return;
    QMenuBar* bar = menuBar();
    m_menuCorner->show();
    m_menuImage->show();
    const int menus = bar->sizeHint().width() - m_menuCorner->sizeHint().width();
    if (menus + m_menuCorner->sizeHint().width() <= bar->width())
        return;
    m_menuImage->hide();
    if (menus + m_menuCorner->sizeHint().width() > bar->width())
        m_menuCorner->hide();
}

void MainWindow::scheduleRefresh()
{
    if (m_idleRefresh && !m_idleRefresh->isActive())
        m_idleRefresh->start();
}

void MainWindow::refreshStatus()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    refreshCaption();
    FolderNode* focused = m_viewState.AuthorMode ? nullptr : m_navigator->focusedFolder();
    const StatusCounts counts = CountFolderSubtree(focused);
    m_panelFolders->setText(FoldersPanelText(counts.folders));
    m_panelQuotes->setText(QuotesPanelText(counts.quotes));
    m_panelAuthors->setText(AuthorsPanelText(m_authorModel->rowCount()));
    m_panelSize->setText(SizePanelText(m_session.DatabaseSize()));
    const bool folderOtherThanRoot = focused && !FolderTreeModel::isRoot(focused);
    m_quotationsMenu->setEnabled(folderOtherThanRoot);
    m_commands.refresh();
    m_refreshing = false;
}

void MainWindow::refreshCaption()
{
    setWindowTitle(QCoreApplication::translate("TMain", "Ovix - Pithbook / ") +
                   m_session.CurrentDatabaseName());
}
