#include "MainWindow.h"
#include "BrowsingController.h"
#include "WindowFrame.h"
#include "ui/Theme.h"

#include "session/Settings.h"
#include "editing/AuthorListModel.h"
#include "editing/AuthorPaneController.h"
#include "navigator/FolderTreeModel.h"
#include "navigator/NavigatorController.h"
#include "quotelist/QuoteListView.h"
#include "quotelist/StatusCounts.h"
#include "ui/HistoryComboBox.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeView>

namespace
{

constexpr int kDesignedLeft = 254;
constexpr int kDesignedTop = 104;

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
    m_frame = std::make_unique<WindowFrame>(this, m_commands);
    wireCommands();
    setGeometry(kDesignedLeft, kDesignedTop, WindowFrame::DesignedWidth, WindowFrame::DesignedHeight);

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
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_frame->folderTree),
                                    static_cast<QAbstractItemView*>(m_frame->authorView),
                                    static_cast<QAbstractItemView*>(m_frame->quoteList)}) {
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, later);
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, later);
        QAbstractItemModel* model = view->model();
        connect(model, &QAbstractItemModel::modelReset, this, later);
        connect(model, &QAbstractItemModel::rowsInserted, this, later);
        connect(model, &QAbstractItemModel::rowsRemoved, this, later);
        connect(model, &QAbstractItemModel::dataChanged, this, later);
    }
    connect(m_frame->preview, &QTextBrowser::selectionChanged, this, later);
    connect(m_frame->searchBox, &QComboBox::editTextChanged, this, later);
}

MainWindow::~MainWindow() = default;

NavigatorController* MainWindow::navigatorController() const { return m_browsing->navigator(); }
QuoteListController* MainWindow::quoteListController() const { return m_browsing->quotes(); }
AuthorPaneController* MainWindow::authorPaneController() const { return m_browsing->authorPane(); }

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    m_frame->fitMenuBarCorner();
    // A narrow window gives its bottom bar to the status panels.
    if (QWidget* search = findChild<QWidget*>(QStringLiteral("RzPanel4")))
        search->setVisible(width() >= 630);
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
    FolderNode* focused = m_viewState.AuthorMode ? nullptr : m_browsing->navigator()->focusedFolder();
    const StatusCounts counts = CountFolderSubtree(focused);
    m_frame->panelFolders->setText(FoldersPanelText(counts.folders));
    m_frame->panelQuotes->setText(QuotesPanelText(counts.quotes));
    m_frame->panelAuthors->setText(AuthorsPanelText(m_frame->authorModel->rowCount()));
    m_frame->panelSize->setText(SizePanelText(m_session.DatabaseSize()));
    const bool folderOtherThanRoot = focused && !FolderTreeModel::isRoot(focused);
    m_frame->quotationsMenu->setEnabled(folderOtherThanRoot);
    m_commands.refresh();
    m_refreshing = false;
}

void MainWindow::refreshCaption()
{
    setWindowTitle(QCoreApplication::translate("TMain", "Ovix - Pithbook / ") +
                   m_session.CurrentDatabaseName());
}
