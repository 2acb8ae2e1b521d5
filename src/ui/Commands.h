#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

// Every command of the main window. The table in Commands.cpp gives each its
// caption, key, icon and hint once; menus and toolbars are built from it.
enum class Cmd {
    // File
    CreateDatabase,
    OpenDatabase,
    Import,
    Save,
    PrintPageSetup,
    PrinterSetup,
    PrintPreview,
    PrintQuotations,
    Exit,
    // Edit
    Undo,
    Redo,
    History,
    // Edit (folder clipboard)
    Cut,
    Copy,
    Paste,
    // View
    ViewSearchStatusBar,
    ViewMainToolbar,
    ViewNavigatorToolbar,
    ViewAuthorsToolbar,
    ViewPreviewToolbar,
    ViewFolders,
    ViewTooltips,
    SwitchView,
    ThemeBlue,
    ThemeStandard,
    // Navigator
    FolderAdd,
    SubfolderAdd,
    FolderRename,
    FolderDelete,
    FolderIcon,
    FolderFlag,
    FolderColor,
    NextNonEmptyFolder,
    Back,
    Forward,
    // Authors
    AuthorAdd,
    AuthorEdit,
    AuthorDelete,
    AuthorRemoveQuotes,
    AuthorEmail,
    AuthorHomePage,
    // Quotations
    QuoteAdd,
    QuoteEdit,
    QuoteDelete,
    QuoteFont,
    QuoteColor,
    QuoteRemoveStyle,
    QuoteRemoveColor,
    SelectAll,
    DeselectAll,
    RemoveAllQuotes,
    AdvancedSearch,
    FindFirst,
    FindNext,
    ClearHistory,
    FilterList,
    RandomQuote,
    CopyQuoteText,
    ChangeIcon,
    MarkNormal,
    RateQuotes,
    // Tools, Help
    Settings,
    FindDuplicates,
    HelpOnPithbook,
    GettingStarted,
    OtherProducts,
    SupportEmail,
    WebSite,
    About,
    // Tray
    TrayShow,
    TrayMinimize,
    TrayAddQuote,
    TrayHelp,
    TrayAbout,
    TrayExit,
    // Preview toolbar
    PreviewSelectAll,
    PreviewDeselect,
    PreviewCopySelected,
    PreviewCopyAll,
    PreviewZoomIn,
    PreviewZoomOut,
    PreviewZoomNormal,
    PreviewPrevious,
    PreviewNext,
    // Added later: File
    ExportTo,
    // File, beside the print commands: the printed quotations as a PDF file
    ExportPdf,
    // File menu, added later than the rest: the database's backups
    RestoreBackup,
    Count
};

struct CommandInfo {
    Cmd id;
    const char* objectName; // also the settings-free identity tests look for
    const char* caption;    // menu caption with its & accelerator
    const char* shortcut;   // portable key text, "" for none
    const char* icon;       // name under :/share/icons/actions/, "" for none
    const char* hint;       // tooltip and status tip, "" for the caption without '&'
    bool checkable = false;
};

const CommandInfo& commandInfo(Cmd id);

// Owns one QAction per command. A command is enabled only when the part of the
// program that carries it out has attached its handler, and then as its rule says.
class CommandMap : public QObject
{
    Q_OBJECT
public:
    explicit CommandMap(QWidget* window);

    QAction* action(Cmd id) const { return m_actions.value(id); }
    // Attaches what the command does; `enabledWhen` (optional) is asked at every refresh.
    void handle(Cmd id, std::function<void()> run, std::function<bool()> enabledWhen = {});
    bool isHandled(Cmd id) const { return m_handlers.contains(id); }
    // Brings every command's enabled state up to date.
    void refresh();

    // "Go to next marker 1" .. "40": one command per flag marker, carried out
    // by one handler that is told the marker's number (Ctrl+1 .. Ctrl+5 for
    // the first five).
    static constexpr int MarkerCount = 40;
    QAction* marker(int number) const { return m_markers.value(number - 1); }
    void handleMarkers(std::function<void(int)> run, std::function<bool()> enabledWhen = {});

private:
    struct Handler {
        std::function<void()> run;
        std::function<bool()> enabledWhen;
    };
    QHash<Cmd, QAction*> m_actions;
    QHash<Cmd, Handler> m_handlers;
    QList<QAction*> m_markers;
    std::function<void(int)> m_runMarker;
    std::function<bool()> m_markersEnabledWhen;
    bool m_markersHandled = false;
};

// A context menu whose entries have captions of their own and carry out
// commands of the map. Every entry takes its command's enabled state when the
// menu opens, so entries of commands not built yet are disabled, never inert.
class CommandMenu : public QObject
{
    Q_OBJECT
public:
    // The menu opens on a right click in `owner` (on its viewport when it
    // scrolls).
    CommandMenu(CommandMap& commands, QWidget* owner, const QString& objectName);

    QMenu* menu() const { return m_menu; }
    // An entry for the command; with `key`, the key works while `owner` has
    // the focus.
    QAction* add(Cmd id, const QString& caption, const QString& key = QString());
    // A submenu that is enabled as the command is.
    QMenu* addSubmenu(QMenu* submenu, Cmd followsId);
    void addSeparator();
    // The closing "Cancel" entry, which only closes the menu.
    void addCancel();

private:
    CommandMap& m_commands;
    QWidget* m_owner;
    QMenu* m_menu;
    QList<QPair<QAction*, QAction*>> m_mirrors; // entry, command
};

inline size_t qHash(Cmd c, size_t seed = 0)
{
    return ::qHash(int(c), seed);
}
