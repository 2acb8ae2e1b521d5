// The main window's commands that belong to the shell: databases, help,
// view toggles, the Tools menu, the tray icon, and the orderly end.

#include "BrowsingController.h"
#include "ClipboardController.h"
#include "DatabaseCommands.h"
#include "DatabaseDialogs.h"
#include "navigator/NavigatorMoves.h"
#include "quotelist/QuoteListController.h"
#include "MainWindow.h"
#include "ui/HistoryComboBox.h"
#include "search/FindingController.h"
#include "editing/FolderChooser.h"
#include "import/ImportExportController.h"
#include "printing/PrintingController.h"
#include "editing/AuthorPaneController.h"
#include "ui/ChangeCommit.h"
#include "ui/Theme.h"
#include "MenuBuilder.h"
#include "ShellCommands.h"
#include "TooltipSwitch.h"
#include "WindowTray.h"
#include "session/BuildInfo.h"
#include "session/Settings.h"
#include "editing/AuthorListModel.h"
#include "navigator/FolderTreeModel.h"
#include "navigator/NavigatorController.h"
#include "quotelist/QuoteListView.h"
#include "ui/Ask.h"
#include "ui/HelpWindow.h"
#include "ui/Launch.h"
#include "ui/MessageDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

namespace
{
const char kGeneralTopic[] = "Application Dialog Messages\\General Information.htm";
} // namespace


// Builds the controllers in the order they depend on each other. The browsing controller comes
// before editing, the clipboard, finding and import, because their constructors or callbacks reach
// the navigator, the quote list or the author pane through it. The tray comes last, so code that
// can run earlier, such as changeEvent, has to test m_tray first.
void MainWindow::wireCommands()
{
    CommandMap& c = m_commands;
    // The views let go of the records before another database replaces them.
    m_frame->quoteList->quoteModel()->follow(m_session);
    m_frame->folderModel->follow(m_session);
    m_frame->authorModel->follow(m_session);
    // The view state holds a bare FolderNode pointer, LastDropFolder, among other things. It is
    // reset while the old records still exist, so the pointer cannot outlive the folder it refers
    // to.
    connect(&m_session, &DatabaseSession::aboutToReplace, this,
            [this] { m_viewState = ViewState{}; });
    m_session.setLoadProgress([this](qint64 done, qint64 total) { showLoadProgress(done, total); });
    m_databases = new DatabaseCommands(this, m_session, m_commands, m_options.store,
                                       {m_frame->reopenMenu, m_frame->openDropDown});
    // The tree is reloaded by afterDatabaseOpened first; expanding before that would act on rows
    // that are about to be replaced. An existing database that is opened is not expanded here.
    connect(m_databases, &DatabaseCommands::opened, this,
            [this](const DatabaseLoadReport& report, bool created) {
                afterDatabaseOpened(report);
                if (created)
                    m_frame->folderTree->expandAll();
            });
    c.handle(Cmd::Save, [this] { saveDatabaseOrTell(); });
    // Both exits go through close(), so closeEvent saves first and can still refuse when the save
    // fails.
    c.handle(Cmd::Exit, [this] { close(); });
    c.handle(Cmd::TrayExit, [this] { close(); });

    WireHelpCommands(c, this);

    wireViewToggles();
    m_browsing = new BrowsingController(*m_frame, partContext(), m_options.store,
                                        [this] { refreshStatus(); }, this);
    connect(m_browsing->navigator(), &NavigatorController::treeChanged, this, &MainWindow::scheduleRefresh);
    wireEditing();
    auto* moves = new NavigatorMoves(
        m_frame->folderTree, m_frame->folderModel, partContext(), [this] { m_browsing->saveFolders(); }, this);
    connect(moves, &NavigatorMoves::treeChanged, this, &MainWindow::scheduleRefresh);
    auto* clipboard = new ClipboardController(*m_frame, m_browsing->navigator(), moves, partContext(), this);
    connect(clipboard, &ClipboardController::pasted, m_browsing, &BrowsingController::folderFocused);
    connect(clipboard, &ClipboardController::quotationsMoved, this, [this] {
        m_browsing->quotes()->showFocusedQuote();
        refreshStatus();
    });
    wireSettingsDialog();
    wireAppearance();
    FindingController::Services finding;
    finding.quickSearchText = [this] { return m_frame->searchBox->currentText(); };
    // Gives back the chosen folder's id and name, or nothing when the dialog is cancelled or
    // accepted with a negative id, so the caller does not have to test for a magic number.
    finding.chooseFolder = [this](QWidget* parent, std::int32_t current)
        -> std::optional<std::pair<std::int32_t, QString>> {
        FolderChooserDialog chooser(m_session.directory(), m_options.store, parent);
        chooser.IgnoreExclusions = true;
        chooser.ChosenFolderId = current;
        if (Ask::exec(chooser) != QDialog::Accepted || chooser.ChosenFolderId < 0)
            return std::nullopt;
        return std::make_pair(chooser.ChosenFolderId, chooser.ChosenFolderName);
    };
    m_finding = new FindingController(partContext(), m_options.store, finding, this);
    connect(m_finding, &FindingController::hitChosen, m_browsing, &BrowsingController::showSearchHit);
    ImportExportController::Services files;
    files.focusedFolder = [this] { return m_browsing->navigator()->focusedFolder(); };
    // Here a cancelled dialog is reported as -1, unlike the finding service above, which returns
    // an empty optional.
    files.chooseFolder = [this](QWidget* parent) {
        FolderChooserDialog chooser(m_session.directory(), m_options.store, parent);
        chooser.setWindowTitle(QCoreApplication::translate("TMain", "Import Into Which Folder?"));
        // The root is ruled out as a target: imported quotations need a real folder, and focusing
        // the root shows the welcome panel instead of a list.
        chooser.ExcludedFolderIds[0] = Database::RootFolderId;
        return Ask::exec(chooser) == QDialog::Accepted ? chooser.ChosenFolderId : -1;
    };
    // False until openStartDatabase has a database in, so an import asked for during the start can
    // be told apart from one that has records to go into.
    files.databaseReady = [this] { return m_started; };
    auto* importExport = new ImportExportController(partContext(), m_options.store, files, this);
    // The tree and the authors are rebuilt before the target is focused, since the import may have
    // added folders the tree does not show yet. A null target leaves the focus as the reload left
    // it.
    connect(importExport, &ImportExportController::imported, this, [this](FolderNode* target) {
        m_browsing->navigator()->reloadTree();
        m_browsing->authorPane()->rebuild();
        if (target)
            m_browsing->navigator()->focusFolder(target);
    });
    connect(importExport, &ImportExportController::restored, this, &MainWindow::afterDatabaseOpened);
    // The rows are collected when printing asks for them, so they match the list at that moment.
    // The vector is a copy and stays valid if the list is rebuilt afterwards.
    m_printing = new PrintingController(
        partContext(), m_options.store,
        [this] {
            std::vector<PrintRow> rows;
            rows.reserve(m_frame->quoteList->quoteModel()->rows().size());
            for (const QuoteRowData& r : m_frame->quoteList->quoteModel()->rows())
                rows.push_back({r.QuoteIndex, r.OwnerText});
            return rows;
        },
        this);
    wireBackups();
    if (m_options.store)
        AddMakersPrograms(m_frame->toolsMenu, *m_options.store);
    m_tray = new WindowTray(this, m_commands, [this] { return m_settings->MinimizeToTray; });
}

void MainWindow::wireViewToggles()
{
    // Qt flips a checkable action before it reports the trigger, so isChecked() is already the new
    // state when the handler runs. The handler copies both pointers because it outlives this
    // function's locals.
    auto toggle = [this](Cmd cmd, QWidget* part) {
        QAction* a = m_commands.action(cmd);
        a->setChecked(true);
        m_commands.handle(cmd, [a, part] { part->setVisible(a->isChecked()); });
    };
    toggle(Cmd::ViewSearchStatusBar, m_frame->bottomBar);
    toggle(Cmd::ViewNavigatorToolbar, m_frame->navigatorCaption);
    toggle(Cmd::ViewAuthorsToolbar, m_frame->authorsCaption);
    toggle(Cmd::ViewPreviewToolbar, m_frame->previewCaption);
    toggle(Cmd::ViewFolders, m_frame->sidePanel);
    QAction* main = m_commands.action(Cmd::ViewMainToolbar);
    main->setChecked(true);
    // The toolbar is looked up through m_frame at each run, not captured once like the parts
    // above.
    m_commands.handle(Cmd::ViewMainToolbar,
                      [this, main] { m_frame->mainToolbar->setVisible(main->isChecked()); });
    QAction* tips = m_commands.action(Cmd::ViewTooltips);
    tips->setChecked(true);
    m_commands.handle(Cmd::ViewTooltips, [tips] { TooltipSwitch::setEnabled(tips->isChecked()); });
}

// ---- databases --------------------------------------------------------------------

bool MainWindow::saveDatabaseOrTell(SaveTiming timing)
{
    // A save that is not Now goes through saveChanges; a failure that turns up later arrives by
    // the session's deferredSaveFailed signal, not by this return value.
    const SaveResult r =
        timing == SaveTiming::Now ? m_session.SaveDatabase() : m_session.saveChanges();
    if (!r.ok()) {
        TellSaveFailure(r);
        return false;
    }
    return true;
}

void MainWindow::showLoadProblems(const DatabaseLoadReport& report)
{
    for (const QString& text : report.messages())
        MessageOk(Warning, text, HelpReference(QString::fromLatin1(kGeneralTopic)));
}

void MainWindow::showLoadProgress(qint64 done, qint64 total)
{
    // Called at each report during the start, before the size test, so it runs for small databases
    // too.
    if (!m_started && m_options.whileStartOpens)
        m_options.whileStartOpens();
    // 32 << 20 is 33554432: a total of exactly that gets the dialog, one less does not.
    constexpr qint64 kWorthShowing = 32 << 20; // smaller databases open in a blink
    if (total < kWorthShowing)
        return;
    if (!m_loadProgress) {
        m_loadProgress = new QProgressDialog(this);
        m_loadProgress->setObjectName(QStringLiteral("loadProgress"));
        m_loadProgress->setWindowTitle(QCoreApplication::translate("TMain", "Pithbook"));
        m_loadProgress->setLabelText(
            QCoreApplication::translate("TMain", "Opening the database \"%1\"...")
                .arg(m_session.CurrentDatabaseName()));
        m_loadProgress->setCancelButton(nullptr);
        // Progress is scaled to thousandths because the dialog counts in int, which large qint64
        // totals would overflow. For example, 50000000 done of 200000000 gives 250.
        m_loadProgress->setRange(0, 1000);
        // Without this the dialog would hold itself back for Qt's default delay of some seconds.
        m_loadProgress->setMinimumDuration(0);
        Theme::dress(m_loadProgress);
        // For a modal dialog, setValue also processes events. User actions such as closing the
        // window can therefore arrive in the middle of a load, which is why closeEvent asks
        // isLoading.
        m_loadProgress->setWindowModality(Qt::ApplicationModal);
    }
    // A modal progress dialog keeps the window painted while it advances.
    m_loadProgress->setValue(int(done * 1000 / std::max<qint64>(total, 1)));
}

// The common path after a start, an open, a restore and changes merged from another program; the
// last passes an empty report.
void MainWindow::afterDatabaseOpened(const DatabaseLoadReport& report)
{
    delete m_loadProgress;
    // Posted rather than called, so that this function finishes setting up the views before
    // closeEvent runs.
    if (m_closeWhenOpened) // a close asked for while the database was being read
        QTimer::singleShot(0, this, &QWidget::close);
    // The models follow the session; the views start at their tops.
    m_viewState = ViewState{};
    m_browsing->authorPane()->reset();
    m_browsing->navigator()->reloadTree();
    // The root is focused, which shows the welcome panel.
    if (FolderNode* first = m_session.db().folders.firstNode())
        m_browsing->navigator()->focusFolder(first);
    refreshStatus();
    // A hidden window cannot own message boxes yet, so the texts wait for tellPendingMessages.
    if (isVisible())
        showLoadProblems(report);
    else
        m_pendingMessages << report.messages();
}

// ---- start, first showing, end --------------------------------------------------------

bool MainWindow::start()
{
    // Settings come first: the name of the database to open is one of them.
    startSettings();
    return openStartDatabase();
}

void MainWindow::startSettings()
{
    const QStringList problems = LoadSettings(*m_options.store, *m_settings);
    m_pendingMessages << problems;
    applySettings();
    registerHotKey();
}

// Tries one name per turn. A database held by another program leads to a question, and the name
// chosen there is tried in the next turn, which may ask again. Returns false when the user
// declines or chooses nothing.
bool MainWindow::openStartDatabase()
{
    QString name = m_settings->CurrentDatabaseName;
    for (;;) {
        DatabaseSession::StartUpResult r = m_session.startUp(name);
        if (!r.nameProblem.isEmpty())
            m_pendingMessages << r.nameProblem;
        if (r.opened) {
            afterDatabaseOpened(r.report);
            // Set after the views are filled; until then progress reports still count as part of
            // the start.
            m_started = true;
            // If the window was shown during the load, showEvent has already passed over the
            // messages because m_started was false. If it is still hidden, showEvent will tell
            // them.
            if (isVisible())
                tellPendingMessages();
            return true;
        }
        // Another program has it open: nothing else is opened without asking.
        const QString text =
            DatabaseInUseText(r.name, r.holder) +
            QCoreApplication::translate("TMain", "\n\nDo you want to open another database?");
        if (MessageYesNo(Warning, text, HelpReference(QString::fromLatin1(kGeneralTopic))) != MrYes)
            return false;
        name = m_databases->chooseDatabase();
        if (name.isEmpty())
            return false;
    }
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    scheduleRefresh(); // the tray's show and minimise entries
    if (!m_firstShow)
        return;
    // Cleared before the work below, so a later show, such as a return from the tray, does not
    // repeat the first-time set-up.
    m_firstShow = false;
    ApplyTheme();
    // The side panel gets its width once the window is laid out.
    QTimer::singleShot(0, this, [this] { m_frame->applyFirstView(*m_settings); });
    if (m_frame->folderTree->currentIndex().isValid())
        m_frame->folderTree->scrollTo(m_frame->folderTree->currentIndex());
    // Problems found while starting are told once the window is there to own
    // them and the database is in.
    if (m_started)
        tellPendingMessages();
    m_finding->randomQuoteAtStartup(m_started);
}

void MainWindow::tellPendingMessages()
{
    // Posted so that the caller, often a show event, returns before a modal box opens.
    QTimer::singleShot(0, this, [this] {
        // The list is emptied before the first box opens. A box runs its own event loop, and
        // messages added meanwhile stay for the next call; a second posted call finds nothing and
        // shows nothing twice.
        const QStringList messages = std::exchange(m_pendingMessages, {});
        for (const QString& text : messages)
            MessageOk(Warning, text, HelpReference(QString::fromLatin1(kGeneralTopic)));
    });
}

// Problems with the settings are told but do not affect the result: it is the database save alone
// that decides whether closeEvent may go on.
bool MainWindow::saveAll()
{
    collectSettings();
    const SettingsSaveResult settingsResult = SaveSettings(*m_options.store, *m_settings, m_options.autostartArguments);
    for (const QString& text : settingsResult.messages)
        MessageOk(Warning, text, HelpReference(QString::fromLatin1(kGeneralTopic)));
    return saveDatabaseOrTell(SaveTiming::Now);
}

void MainWindow::saveForSessionEnd()
{
    // Whatever changed, not only folders and marks: imports and other changes
    // would otherwise be lost when the desktop session ends.
    saveAll();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_session.isLoading()) {
        // Half-read records must never be saved: the close comes once they are in.
        m_closeWhenOpened = true;
        event->ignore();
        return;
    }
    if (!saveAll()) {
        event->ignore(); // nothing is lost: the window stays open
        return;
    }
    // Set before the windows and the tray icon go, so that changeEvent no longer hands a minimised
    // window to the tray.
    m_closing = true;
    CloseHelpWindows();
    m_finding->closeWindows();
    m_tray->hide();
    event->accept();
    // Ends the event loop explicitly, whether or not other windows are still open.
    qApp->quit();
}

void MainWindow::comeForward()
{
    m_tray->restoreWindow();
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // State changes also come for maximising and restoring, hence the isMinimized test.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && m_tray && !m_closing)
        m_tray->windowMinimized();
}
