/*
 * Builds the fixed parts of the main window and keeps pointers to those that other code works
 * with. The constructor sets up the menu bar and toolbars, then stacks a gradient bar, the work
 * area and the bottom bar; the build methods return a widget for it to place and fill members on
 * the way. Buttons and links go through the actions of the CommandMap, so a command behaves alike
 * wherever it is offered. Pane sizes travel to and from the settings, and applyTheme() recolours
 * the widgets already built.
 */
#include "WindowFrame.h"

#include "MenuBuilder.h"
#include "editing/AuthorListModel.h"
#include "navigator/FolderTreeModel.h"
#include "quotelist/QuickFilterBox.h"
#include "quotelist/QuoteListModel.h"
#include "quotelist/QuoteListView.h"
#include "session/BuildInfo.h"
#include "session/Settings.h"
#include "ui/HistoryComboBox.h"
#include "ui/Theme.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace
{

// The object name is taken as Latin-1.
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

WindowFrame::WindowFrame(QMainWindow* window, CommandMap& commands)
    : m_window(window), m_commands(commands)
{
    // Menu bar with the help links and the small picture at its right edge.
    QMenuBar* bar = m_window->menuBar();
    bar->setObjectName(QStringLiteral("TBToolbar1"));
    MenuBuilder::buildMenuBar(bar, m_commands, &reopenMenu, &toolsMenu);
    // Found by its object name, which has to match the one given in the menu builder; without a
    // match the pointer is null.
    quotationsMenu = bar->findChild<QMenu*>(QStringLiteral("menuQuotations"));
    auto* corner = new QWidget(bar);
    corner->setObjectName(QStringLiteral("RzPanelMenu"));
    auto* cornerLayout = new QHBoxLayout(corner);
    cornerLayout->setContentsMargins(0, 0, 2, 0);
    cornerLayout->setSpacing(0);
    auto* links = new QToolBar(corner);
    links->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; padding: 0px; border: none; } "
                                        "QToolButton { padding: 0px 1px; font-size: 7pt; }"));
    // host() takes the bare host name out of the web address. It would be empty for an address
    // without a scheme.
    MenuBuilder::buildHelpLinkToolbar(links, m_commands,
                                      QUrl(QStringLiteral(PITHBOOK_WEBSITE)).host(),
                                      QStringLiteral(PITHBOOK_SUPPORT_EMAIL));
    cornerLayout->addWidget(links);
    auto* image = new QLabel(corner);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(QIcon(QStringLiteral(":/share/icons/app/menubar-image.svg")).pixmap(56, 20));
    // QIcon::pixmap() may return a smaller picture than asked for, or none; the fixed size keeps
    // the same room in the corner either way.
    image->setFixedSize(56, 20);
    cornerLayout->addWidget(image);
    bar->setCornerWidget(corner, Qt::TopRightCorner);
    menuCorner = corner;
    menuImage = image;

    // The toolbar panel.
    mainToolbar = new QToolBar(QCoreApplication::translate("TMain", "Main toolbar"), m_window);
    MenuBuilder::buildMainToolbar(mainToolbar, m_commands, &openDropDown);
    mainToolbar->setIconSize(QSize(24, 24));
    mainToolbar->setMovable(false);
    m_window->addToolBar(Qt::TopToolBarArea, mainToolbar);
    secondToolbar = new QToolBar(QCoreApplication::translate("TMain", "Second toolbar"), m_window);
    MenuBuilder::buildSecondToolbar(secondToolbar, m_commands);
    secondToolbar->setIconSize(QSize(24, 24));
    secondToolbar->setMovable(false);
    m_window->addToolBar(Qt::TopToolBarArea, secondToolbar);

    // Work area between the thin gradient bar and the bottom bar.
    auto* central = new QWidget(m_window);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    gradient = new QWidget(central);
    gradient->setObjectName(QStringLiteral("CyberGradPanel1"));
    gradient->setFixedHeight(9);
    column->addWidget(gradient);

    auto* work = new QWidget(central);
    work->setObjectName(QStringLiteral("RzPanel12"));
    auto* workLayout = new QHBoxLayout(work);
    workLayout->setContentsMargins(0, 0, 0, 0);
    splitter1 = new ThemedSplitter(Qt::Horizontal, work);
    splitter1->setObjectName(QStringLiteral("Splitter1"));
    splitter1->setHandleWidth(9);
    splitter1->setChildrenCollapsible(false);
    // The build methods create their widgets under the main window. Adding them to a splitter,
    // stack or layout then moves them under their real parent, which owns them from there on.
    sidePanel = buildSidePanel();
    splitter1->addWidget(sidePanel);
    rightArea = new QStackedWidget(splitter1);
    rightArea->setObjectName(QStringLiteral("RightArea"));
    welcome = buildWelcomePanel();
    quoteArea = buildQuoteArea();
    // A stacked widget makes the first page added the current one, so the window starts on the
    // welcome page; swapping these two lines would change that.
    rightArea->addWidget(welcome);
    rightArea->addWidget(quoteArea);
    splitter1->addWidget(rightArea);
    // Gives extra width to the right area, so the side panel keeps its own when the window grows.
    splitter1->setStretchFactor(1, 1);
    // The 9 is the handle width set above, so the two have to change together: for a designed
    // width of 1000 the right area gets 759. When the real width differs, the splitter shares out
    // the difference by these proportions.
    splitter1->setSizes({232, DesignedWidth - 232 - 9});
    workLayout->addWidget(splitter1);
    column->addWidget(work, 1);

    bottomBar = buildBottomBar();
    column->addWidget(bottomBar);
    m_window->setCentralWidget(central);
    // statusBar() creates a bar if the window has none, so it is hidden here at once and the
    // bottom bar stays the lowest strip.
    m_window->statusBar()->hide();
}

// Makes the title strip of a pane. `toolbar` may be null, which leaves the title alone; otherwise
// the layout takes it over from its former parent and the stretch pushes it to the right edge.
QWidget* WindowFrame::captionBar(const QString& caption, QToolBar* toolbar, const char* objectName)
{
    auto* bar = new QWidget(m_window);
    bar->setObjectName(QString::fromLatin1(objectName));
    bar->setFixedHeight(28);
    // A plain child widget lets its parent show through; with this it paints the window colour of
    // its own palette.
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
QWidget* WindowFrame::paneBlock(QWidget* parent, const char* objectName, const QString& caption,
                          const char* captionName, const char* toolbarName,
                          std::initializer_list<Cmd> commands, QWidget** captionOut)
{
    auto* block = new QWidget(parent);
    block->setObjectName(QString::fromLatin1(objectName));
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QToolBar* tools = paneToolbar(block, toolbarName);
    // These are the shared actions themselves, not copies, so a change of text, icon or enabled
    // state shows on the pane's button as well. The buttons stand in the order of the list.
    for (Cmd c : commands)
        tools->addAction(m_commands.action(c));
    *captionOut = captionBar(caption, tools, captionName);
    // `captionOut` is written without a check, so the caller has to pass a valid address.
    layout->addWidget(*captionOut);
    return block;
}

QWidget* WindowFrame::buildSidePanel()
{
    auto* side = new QWidget(m_window);
    side->setObjectName(QStringLiteral("RzPanel1"));
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    splitter3 = new ThemedSplitter(Qt::Vertical, side);
    splitter3->setObjectName(QStringLiteral("Splitter3"));
    splitter3->setChildrenCollapsible(false);

    QWidget* navBlock =
        paneBlock(splitter3, "RzPanel2", QCoreApplication::translate("TMain", " Navigator"),
                  "NavigatorCaption", "TBToolbar5",
                  {Cmd::FolderAdd, Cmd::SubfolderAdd, Cmd::FolderRename, Cmd::FolderDelete,
                   Cmd::FolderIcon, Cmd::FolderFlag, Cmd::FolderColor},
                  &navigatorCaption);
    folderTree = new QTreeView(navBlock);
    folderTree->setObjectName(QStringLiteral("vst"));
    folderTree->setAccessibleName(QCoreApplication::translate("TMain", "Folders"));
    folderTree->setHeaderHidden(true);
    // Lets the view measure one row and use that height for the others, which is quicker in a
    // large tree but holds only while the rows are equally high.
    folderTree->setUniformRowHeights(true);
    // setModel() does not take ownership, so the main window is made the owner. The author model
    // below is held in the same way.
    folderModel = new FolderTreeModel(m_window);
    folderTree->setModel(folderModel);
    navBlock->layout()->addWidget(WithRangeBar(folderTree, nullptr, navBlock));

    QWidget* authorBlock = paneBlock(
        splitter3, "RzPanel5", QCoreApplication::translate("TMain", " Authors"), "AuthorsCaption",
        "TBToolbar6",
        {Cmd::AuthorAdd, Cmd::AuthorEdit, Cmd::AuthorDelete, Cmd::AuthorEmail, Cmd::AuthorHomePage},
        &authorsCaption);
    authorView = new QTreeView(authorBlock);
    authorView->setObjectName(QStringLiteral("vstAuthors"));
    authorView->setAccessibleName(QCoreApplication::translate("TMain", "Authors"));
    // Authors form a flat list, so no room is kept for expanding marks.
    authorView->setRootIsDecorated(false);
    authorView->setUniformRowHeights(true);
    authorView->setSortingEnabled(false);
    authorModel = new AuthorListModel(m_window);
    authorView->setModel(authorModel);
    // The columns can be sized only once the model is set, because the header has no sections
    // before that.
    authorView->header()->resizeSection(AuthorListModel::NameColumn, 164);
    authorView->header()->resizeSection(AuthorListModel::QuotesColumn, 50);
    Theme::markHeader(authorView->header());
    authorBlock->layout()->addWidget(WithRangeBar(authorView, nullptr, authorBlock));

    // The order matters beyond the look: the navigator becomes index 0 and the authors index 1,
    // and the stretch factor and the code for pane sizes go by these indexes.
    splitter3->addWidget(navBlock);
    splitter3->addWidget(authorBlock);
    splitter3->setStretchFactor(0, 1);
    splitter3->setSizes({DesignedHeight - 145, 145});
    layout->addWidget(splitter3);
    return side;
}

QWidget* WindowFrame::buildWelcomePanel()
{
    // Made without a parent because the scroll area at the end takes ownership in setWidget().
    auto* panel = new QWidget;
    // applyTheme() searches for this very name and uses the result unchecked, so both places have
    // to change together.
    panel->setObjectName(QStringLiteral("WelcomeContent"));
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    // White serves until applyTheme() puts the theme's base colour here.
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
    // Sized relative to the default font: 10 points become 13 here and 20 for the greeting below.
    // This needs a font sized in points, since pointSizeF() is -1 for one sized in pixels.
    sf.setPointSizeF(sf.pointSizeF() * 1.3);
    subtitle->setFont(sf);
    body->addWidget(subtitle);
    QLabel* greeting =
        makeLabel(QCoreApplication::translate("TMain", "Welcome"), panel, "lblWelcome");
    QFont wf = greeting->font();
    wf.setPointSizeF(wf.pointSizeF() * 2.0);
    wf.setBold(true);
    greeting->setFont(wf);
    body->addWidget(greeting);

    // The "help" in the link is a mere marker. Labels do not open links themselves by default, so
    // a click arrives as linkActivated, and the handler ignores the target it is given. The mail
    // link below works alike.
    QLabel* help = makeLabel(
        QStringLiteral(
            "<a href=\"help\">For further help on using Pithbook, see the built-in help file.</a>"),
        panel, "lblHelp");
    help->setCursor(Qt::PointingHandCursor);
    help->setWordWrap(true);
    // The window as context ends the connection when it is destroyed. The handler uses this frame,
    // which therefore has to live as long as the window can deliver clicks. trigger() does nothing
    // while the action is disabled.
    QObject::connect(help, &QLabel::linkActivated, m_window,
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
    QObject::connect(mail, &QLabel::linkActivated, m_window,
            [this] { m_commands.action(Cmd::SupportEmail)->trigger(); });
    body->addWidget(mail);
    // Takes up the spare height, so that the version lines sit at the bottom of the page.
    body->addStretch();
    layout->addLayout(body, 1);

    QLabel* version =
        makeLabel(QCoreApplication::translate("TMain", "Pithbook version %1\n%2")
                      .arg(QStringLiteral(PITHBOOK_VERSION), QStringLiteral(PITHBOOK_SLOGAN)),
                  panel, "lblVersion");
    version->setAlignment(Qt::AlignHCenter);
    layout->addWidget(version);
    // In a window too low for it (the small view) the panel scrolls rather
    // than pressing its lines into each other.
    auto* page = new QScrollArea(m_window);
    page->setObjectName(QStringLiteral("RzPanelHome"));
    page->setFrameShape(QFrame::NoFrame);
    // The panel follows the size of the scroll area and starts to scroll only when the area is
    // smaller than the panel's minimum.
    page->setWidgetResizable(true);
    page->setWidget(panel);
    // The page returned is the scroll area, not the coloured panel inside it; what is to change
    // the colours has to go down to the panel.
    return page;
}

QWidget* WindowFrame::buildQuoteArea()
{
    auto* area = new QWidget(m_window);
    area->setObjectName(QStringLiteral("RzPanel3"));
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new ThemedSplitter(Qt::Vertical, area);
    split->setObjectName(QStringLiteral("ExSplitter1"));
    previewSplitter = split;
    split->setChildrenCollapsible(false);

    quoteList = new QuoteListView(area);
    // Unlike the folder and author models, this one belongs to its view and goes with it.
    quoteList->setModel(new QuoteListModel(quoteList));
    quoteList->setAccessibleName(QCoreApplication::translate("TMain", "Quotations"));
    Theme::markHeader(quoteList->header());

    QWidget* previewBlock =
        paneBlock(split, "RzPanel15", QCoreApplication::translate("TMain", " Quote Preview"),
                  "PreviewCaption", "TBToolbar8",
                  {Cmd::PreviewSelectAll, Cmd::PreviewDeselect, Cmd::PreviewCopySelected,
                   Cmd::PreviewCopyAll, Cmd::PreviewZoomIn, Cmd::PreviewZoomOut,
                   Cmd::PreviewZoomNormal, Cmd::PreviewPrevious, Cmd::PreviewNext},
                  &previewCaption);
    preview = new QTextBrowser(previewBlock);
    preview->setObjectName(QStringLiteral("prve"));
    preview->setAccessibleName(QCoreApplication::translate("TMain", "Quotation text"));
    previewBlock->layout()->addWidget(WithRangeBar(preview, nullptr, previewBlock));

    // The preview block was created under the splitter before this wrapper of the list. Adding
    // both in turn settles the order, since adding a widget that is already in a splitter only
    // moves it: list at index 0, preview at 1.
    split->addWidget(WithRangeBar(quoteList, nullptr, split));
    split->addWidget(previewBlock);
    // Extra height goes to the list, and the preview keeps its own.
    split->setStretchFactor(0, 1);
    split->setSizes({300, 118});
    layout->addWidget(split);
    return area;
}

QWidget* WindowFrame::buildBottomBar()
{
    auto* bar = new QWidget(m_window);
    bar->setObjectName(QStringLiteral("CyberGradPanel2"));
    bar->setFixedHeight(36);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 0, 4, 0);
    auto* counts = new QGridLayout;
    counts->setVerticalSpacing(0);
    counts->setHorizontalSpacing(8); // a six-digit count does not run into the size
    panelFolders =
        makeLabel(QCoreApplication::translate("TMain", " Folders: 0"), bar, "pnlFolders");
    panelQuotes = makeLabel(QCoreApplication::translate("TMain", " Quotes: 0"), bar, "pnlQuotes");
    panelAuthors =
        makeLabel(QCoreApplication::translate("TMain", " Authors: 0"), bar, "pnlAuthors");
    panelSize =
        makeLabel(QCoreApplication::translate("TMain", " DB Size: 000.0 MB"), bar, "pnlSize");
    // The minimum widths keep the columns from shifting while the counts are short.
    for (QLabel* l : {panelFolders, panelQuotes})
        l->setMinimumWidth(90);
    for (QLabel* l : {panelAuthors, panelSize})
        l->setMinimumWidth(99);
    counts->addWidget(panelFolders, 0, 0);
    counts->addWidget(panelQuotes, 1, 0);
    counts->addWidget(panelAuthors, 0, 1);
    counts->addWidget(panelSize, 1, 1);
    layout->addLayout(counts);
    panelBackground = makeLabel(QString(), bar, "pnlBackground");
    panelBackground->setWordWrap(true); // two lines fit the bar
    panelBackground->setToolTip(QCoreApplication::translate(
        "TMain", "Changes made meanwhile are written as soon as this is done."));
    // Starts empty and hidden. A layout gives a hidden widget no room, so the bar shows no gap
    // until there is something to tell.
    panelBackground->hide();
    layout->addWidget(panelBackground);
    // Pushes the search group that follows to the right edge.
    layout->addStretch();

    auto* search = new QWidget(bar);
    search->setObjectName(QStringLiteral("RzPanel4"));
    auto* searchLayout = new QHBoxLayout(search);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QCoreApplication::translate("TMain", "Search for:  "), search);
    searchBox = new HistoryComboBox(search);
    searchBox->setObjectName(QStringLiteral("RzMultiEdit1"));
    searchBox->setAccessibleName(QCoreApplication::translate("TMain", "Quick search"));
    searchBox->setMinimumWidth(160);
    label->setBuddy(searchBox);
    QToolBar* searchTools = paneToolbar(search, "SearchToolbar");
    searchTools->addAction(m_commands.action(Cmd::FindFirst));
    searchTools->addAction(m_commands.action(Cmd::FindNext));
    searchTools->addAction(m_commands.action(Cmd::ClearHistory));
    searchTools->addSeparator();
    searchTools->addAction(m_commands.action(Cmd::AdvancedSearch));
    filterBox = new QuickFilterBox(search);
    filterBox->setObjectName(QStringLiteral("edQuickFilter"));
    filterBox->setAccessibleName(QCoreApplication::translate("TMain", "Filter the list"));
    filterBox->setPlaceholderText(QCoreApplication::translate("TMain", "Filter"));
    filterBox->setToolTip(QCoreApplication::translate(
        "TMain", "Shows only the quotations whose text, author or source holds what you type "
                 "(Ctrl+Shift+F; Esc clears)"));
    filterBox->setClearButtonEnabled(true);
    filterBox->setFixedWidth(110);
    // The order of these calls sets the places from left to right, so the filter stands first
    // although it was made after the search box. The default tab order goes by creation instead.
    searchLayout->addWidget(filterBox);
    searchLayout->addSpacing(6);
    searchLayout->addWidget(label);
    searchLayout->addWidget(searchBox);
    searchLayout->addWidget(searchTools);
    layout->addWidget(search);
    return bar;
}

void WindowFrame::applyPaneSizes(const PithbookSettings& s)
{
    // The lower pane keeps its height; the upper one takes the rest.
    const auto lowerHeight = [](QSplitter* split, int height) {
        // With panes of 300 and 118 and a stored height of 150, the total of 418 is split into 268
        // and 150. A height above the total gives the upper pane 0, which the splitter raises to
        // its minimum as the panes cannot collapse. A stored height of 0 or less changes nothing.
        const QList<int> sizes = split->sizes();
        if (sizes.size() == 2 && height > 0)
            split->setSizes({std::max(0, sizes[0] + sizes[1] - height), height});
    };
    lowerHeight(splitter3, s.RzPanel5height);
    lowerHeight(previewSplitter, s.RzPanel15height);
}

void WindowFrame::collectPaneSizes(PithbookSettings& s) const
{
    // Index 1 is the authors' pane. If the splitter does not hold exactly two panes, the stored
    // height stays.
    if (const QList<int> sizes = splitter3->sizes(); sizes.size() == 2)
        s.RzPanel5height = sizes[1];
    // The present setting is the fallback of value(), so it survives when there is no second pane.
    s.RzPanel15height = previewSplitter->sizes().value(1, s.RzPanel15height);
    // A hidden panel leaves the last stored size in place. isVisible() is also false while the
    // window itself is hidden, so a new size is picked up only if this is called before that.
    if (sidePanel->isVisible()) {
        s.LastVstWidth = sidePanel->width();
        s.LastVstHeight = sidePanel->height();
    }
}

void WindowFrame::applyTheme(Theme::Kind kind, const QPalette& system)
{
    const Theme::Colours c = Theme::colours(kind, system);
    // Has to come first: child widgets inherit from the window's palette, and the copies taken
    // below change one role each and keep the rest from the new theme.
    m_window->setPalette(Theme::palette(kind, system));
    // When the bar is hidden, its 9 pixels go to the work area below.
    gradient->setVisible(c.topGradientShown);
    Theme::setGradient(gradient, c.topGradientFrom, c.topGradientTo);
    Theme::setGradient(bottomBar, c.bottomGradientFrom, c.bottomGradientTo);
    // These two get a list background of their own in place of the inherited base colour.
    for (QWidget* list : {static_cast<QWidget*>(quoteList), static_cast<QWidget*>(authorView)}) {
        QPalette p = list->palette();
        p.setColor(QPalette::Base, c.listBackground);
        list->setPalette(p);
    }
    QWidget* panel = welcome->findChild<QWidget*>(QStringLiteral("WelcomeContent"));
    QPalette page = panel->palette();
    // Reads the palette set at the top of this method, so the page matches the new theme and not
    // the previous one.
    page.setColor(QPalette::Window, m_window->palette().color(QPalette::Base));
    panel->setPalette(page);
    // lineEdit() is null for a combo box that is not editable.
    if (QLineEdit* box = searchBox->lineEdit())
        box->setFrame(c.fieldFrames);
    // Range bars, list headers and the images of toolbars and menus.
    Theme::applyTo(m_window, kind, system);
    QList<QWidget*> skinned{m_window->menuBar()};
    // findChildren() goes down the whole object tree and so into dialogs owned by the window;
    // comparing window() leaves their toolbars out.
    for (QToolBar* bar : m_window->findChildren<QToolBar*>())
        if (bar->window() == m_window)
            skinned.append(bar);
    // A menu is a window of its own, so its window() would be the menu itself. The test therefore
    // asks the widget it hangs from, and a menu without one is passed over.
    for (QMenu* menu : m_window->findChildren<QMenu*>())
        if (menu->parentWidget() && menu->parentWidget()->window() == m_window)
            skinned.append(menu);
    Theme::applySkin(skinned, kind, system);
    // Repaints the handles so that none keeps the look of the former theme. A splitter has one
    // handle for each widget, the one at index 0 being hidden, so count() is the right bound.
    for (QSplitter* split : m_window->findChildren<QSplitter*>())
        for (int i = 0; i < split->count(); ++i)
            split->handle(i)->update();
}
