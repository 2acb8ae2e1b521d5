#pragma once

#include "session/DatabaseSession.h"
#include "session/ViewState.h"
#include "ui/Commands.h"
#include "ui/PartContext.h"
#include "WindowFrame.h"

#include <QDir>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class AuthorPaneController;
class BrowsingController;
class FindingController;
class PrintingController;
class QuoteEditingController;
class QuoteListController;
class GlobalHotKey;
class NavigatorController;
class QuoteListView;
class FolderTreeModel;
class QProgressDialog;
class WindowTray;
class DatabaseCommands;
class QTimer;
class QTreeView;
class QTextBrowser;
class SettingsStore;
struct PithbookSettings;

// What the program entry hands to the main window.
struct MainWindowOptions {
    QString dataDir;
    SettingsStore* store = nullptr; // the program's settings; owned by the caller
    bool startMinimized = false;    // set from the settings by the window itself
    // Asked now and then while the start's database is read, so that the
    // window can come up before the reading is done.
    std::function<void()> whileStartOpens;
    QStringList autostartArguments; // what a start at log-in is given (the --data-dir of this run)
};

// The main window: owns the open database for the whole run, its frame of
// bars and panes, and the command map.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(const MainWindowOptions& options, QWidget* parent = nullptr);
    ~MainWindow() override;

    DatabaseSession& session() { return m_session; }
    CommandMap& commands() { return m_commands; }
    PithbookSettings& settings() { return *m_settings; }
    FolderTreeModel* folderModel() const { return m_frame->folderModel; }
    QTreeView* navigator() const { return m_frame->folderTree; }
    NavigatorController* navigatorController() const;
    QuoteListView* quoteList() const { return m_frame->quoteList; }
    QTextBrowser* preview() const { return m_frame->preview; }
    QuoteListController* quoteListController() const;

    // The start: settings, then the database they name, unless it is in use
    // and the user chose no other (false). Problems are shown once the window
    // is up.
    bool start();
    // The two halves of the start, for showing the window in between: the
    // settings first (whether to start hidden is known after them), then the
    // database, with its progress shown over the window.
    void startSettings();
    bool openStartDatabase();
    // Brings the running copy to the front (a second copy asked for it).
    void comeForward();
    // Writes the settings and the database; false (and the window stays) when
    // the database could not be written.
    bool saveAll();
    // The end of the desktop session: the database is saved whatever changed.
    void saveForSessionEnd();
    // Starts hidden in the tray when the settings say so and a tray exists.
    bool startsHidden() const { return m_startHidden; }

    ViewState& viewState() { return m_viewState; }
    // Caption, the four status panels and every command's state; run when the
    // program is idle, so it only reads rows and stored counts.
    void refreshStatus();
    void scheduleRefresh();

    // New, Open and the menus of database names.
    DatabaseCommands* databases() const { return m_databases; }
    // Shown while a large database is read.
    void showLoadProgress(qint64 done, qint64 total);
    // Saves the open database; tells the user and gives false when it fails.
    // After a change the save may wait for the day's backup being made in the
    // background (see DatabaseSession::saveChanges); Now waits for it.
    enum class SaveTiming { AfterChange, Now };
    bool saveDatabaseOrTell(SaveTiming timing = SaveTiming::AfterChange);

    // Adding and editing quotations.
    // The system-wide key that adds a quotation, from the settings; a key
    // that cannot be had is told once.
    void registerHotKey();
    void unregisterHotKey();

    // Settings dialog
    // Opens it; "Apply" applies the changes at once and writes the settings.
    void openSettingsDialog();
    // Registers the hot key from the settings at once and tells nothing: why
    // it could not be registered, empty when it was or when it is off.
    QString registerHotKeyNow();
    // The preferences the dialog changes that the window carries out:
    // minimum size, tray icon, rating colours, the navigator's scrolling
    // while dragging.
    void applyPreferences();

private:
    void wireSettingsDialog();
    // Moves the window onto the nearby desktop edges and inside the desktop
    // as the settings say.
    void snapToDesktop();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void wireCommands();
    void wireRefresh();
    void wireViewToggles();
    PartContext partContext()
    {
        return PartContext{m_session, *m_settings, m_viewState, m_commands, m_fileFolder};
    }
    // Shows or hides a part through its View menu command.
    void setViewChoice(Cmd command, bool on);
    void applySettings();
    void collectSettings();
    void afterDatabaseOpened(const DatabaseLoadReport& report);
    void showLoadProblems(const DatabaseLoadReport& report);
    void refreshCaption();
    void wireEditing();
    // Appearance: the colour theme and the switch of views.
    void wireAppearance();
    void ApplyTheme();
    void tellPendingMessages();

    MainWindowOptions m_options;
    CommandMap m_commands;
    DatabaseSession m_session;
    std::unique_ptr<PithbookSettings> m_settings;
    ViewState m_viewState;
    QTimer* m_idleRefresh = nullptr;
    bool m_refreshing = false;
    bool m_firstShow = true;
    bool m_started = false; // the start's database is open
    bool m_closeWhenOpened = false;
    QPointer<QProgressDialog> m_loadProgress;
    bool m_closing = false;
    bool m_startHidden = false;
    QStringList m_pendingMessages;
    GlobalHotKey* m_hotKey = nullptr;
    bool m_hotKeyProblemTold = false;

    // The menu bar, toolbars, panes and bottom bar.
    std::unique_ptr<WindowFrame> m_frame;
    BrowsingController* m_browsing = nullptr;
    QuoteEditingController* m_editing = nullptr;
    WindowTray* m_tray = nullptr;
    DatabaseCommands* m_databases = nullptr;

    // Author pane
public:
    AuthorPaneController* authorPaneController() const;
    QTreeView* authorPane() const { return m_frame->authorView; }

    // Finding
public:
    FindingController* finding() const { return m_finding; }

private:
    FindingController* m_finding = nullptr;
    // Where the file dialogs of import, the exports and printing start: the
    // folder used last, the home folder at first.
    QString m_fileFolder = QDir::homePath();

    // Printing
public:
    PrintingController* printing() const { return m_printing; }

private:
    PrintingController* m_printing = nullptr;
    // What the session tells the window (backups, background work, changes taken in).
    void wireBackups();
};
