/*
 * Keeps the commands in one table and turns its rows into QActions that belong to the window.
 * CommandMap builds the actions disabled; callers then attach functions with handle() and
 * handleMarkers(), and refresh() asks the conditions again to enable or disable each action. A
 * trigger looks up its function at that moment, so the actions can exist before the code that
 * serves them. CommandMenu gives a widget a context menu whose entries mirror these actions: they
 * pass a click on to the command and take over its enabled state.
 */
#include "Commands.h"

#include "Theme.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QWidget>

#include <array>

namespace
{

// clang-format off
const CommandInfo kCommands[] = {
    {Cmd::CreateDatabase, "actCreateDatabase", QT_TRANSLATE_NOOP("Commands", "&Create a New Database"), "", "create-database", QT_TRANSLATE_NOOP("Commands", "Create A New Database")},
    {Cmd::OpenDatabase, "actOpenDatabase", QT_TRANSLATE_NOOP("Commands", "&Open an Existing Database"), "", "open-database", QT_TRANSLATE_NOOP("Commands", "Open an Existing Database")},
    {Cmd::Import, "actImport", QT_TRANSLATE_NOOP("Commands", "&Import From..."), "", "import", ""},
    {Cmd::Save, "actSave", QT_TRANSLATE_NOOP("Commands", "&Save"), "Ctrl+S", "save", ""},
    {Cmd::PrintPageSetup, "actPrintPageSetup", QT_TRANSLATE_NOOP("Commands", "&Print Page Setup"), "", "print-setup", QT_TRANSLATE_NOOP("Commands", "Print Page Setup")},
    {Cmd::PrinterSetup, "actPrinterSetup", QT_TRANSLATE_NOOP("Commands", "P&rinter Setup"), "", "printer-setup", QT_TRANSLATE_NOOP("Commands", "Printer setup")},
    {Cmd::PrintPreview, "actPrintPreview", QT_TRANSLATE_NOOP("Commands", "Pri&nt Preview"), "Ctrl+P", "print-preview", QT_TRANSLATE_NOOP("Commands", "Print Preview")},
    {Cmd::PrintQuotations, "actPrintQuotations", QT_TRANSLATE_NOOP("Commands", "Print &Quotations"), "", "print", QT_TRANSLATE_NOOP("Commands", "Print...")},
    {Cmd::Exit, "actExit", QT_TRANSLATE_NOOP("Commands", "E&xit"), "Ctrl+Q", "exit", ""},
    {Cmd::Undo, "actUndo", QT_TRANSLATE_NOOP("Commands", "&Undo"), "Ctrl+Z", "undo", ""},
    {Cmd::Redo, "actRedo", QT_TRANSLATE_NOOP("Commands", "&Redo"), "Ctrl+Shift+Z;Ctrl+Y", "redo", ""},
    {Cmd::History, "actHistory", QT_TRANSLATE_NOOP("Commands", "&History..."), "", "", QT_TRANSLATE_NOOP("Commands", "The steps Undo and Redo go through")},
    {Cmd::Cut, "actCut", QT_TRANSLATE_NOOP("Commands", "Cu&t"), "Ctrl+X", "cut", QT_TRANSLATE_NOOP("Commands", "Cut")},
    {Cmd::Copy, "actCopy", QT_TRANSLATE_NOOP("Commands", "&Copy"), "Ctrl+C", "copy", QT_TRANSLATE_NOOP("Commands", "Copy")},
    {Cmd::Paste, "actPaste", QT_TRANSLATE_NOOP("Commands", "&Paste"), "Ctrl+V", "paste", QT_TRANSLATE_NOOP("Commands", "Paste")},
    {Cmd::ViewSearchStatusBar, "actViewSearchStatusBar", QT_TRANSLATE_NOOP("Commands", "&Simple Search/Status bar"), "", "view-search-bar", "", true},
    {Cmd::ViewMainToolbar, "actViewMainToolbar", QT_TRANSLATE_NOOP("Commands", "Show &main toolbar"), "", "view-toolbar", "", true},
    {Cmd::ViewNavigatorToolbar, "actViewNavigatorToolbar", QT_TRANSLATE_NOOP("Commands", "Show &Navigator toolbar"), "", "view-toolbar", "", true},
    {Cmd::ViewAuthorsToolbar, "actViewAuthorsToolbar", QT_TRANSLATE_NOOP("Commands", "Show &Authors toolbar"), "", "view-toolbar", "", true},
    {Cmd::ViewPreviewToolbar, "actViewPreviewToolbar", QT_TRANSLATE_NOOP("Commands", "Show &Quotes Preview toolbar"), "", "view-toolbar", "", true},
    {Cmd::ViewFolders, "actViewFolders", QT_TRANSLATE_NOOP("Commands", "Show &Folders"), "", "view-folders", QT_TRANSLATE_NOOP("Commands", "Show or Hide Folders"), true},
    {Cmd::ViewTooltips, "actViewTooltips", QT_TRANSLATE_NOOP("Commands", "Show &Tooltips"), "", "view-tooltips", QT_TRANSLATE_NOOP("Commands", "Tooltips"), true},
    {Cmd::SwitchView, "actSwitchView", QT_TRANSLATE_NOOP("Commands", "Switch to Vertical Small View"), "F8", "switch-view", QT_TRANSLATE_NOOP("Commands", "Switch to Vertical Small View")},
    {Cmd::ThemeBlue, "actThemeBlue", QT_TRANSLATE_NOOP("Commands", "&Ovix Blue Theme"), "", "color-theme", "", true},
    {Cmd::ThemeStandard, "actThemeStandard", QT_TRANSLATE_NOOP("Commands", "&Standard System Theme"), "", "color-theme", "", true},
    {Cmd::FolderAdd, "actFolderAdd", QT_TRANSLATE_NOOP("Commands", "&Add a New Folder"), "", "folder-add", QT_TRANSLATE_NOOP("Commands", "Add a New Folder")},
    {Cmd::SubfolderAdd, "actSubfolderAdd", QT_TRANSLATE_NOOP("Commands", "Add a &New Subfolder"), "", "subfolder-add", QT_TRANSLATE_NOOP("Commands", "New Subfolder")},
    {Cmd::FolderRename, "actFolderRename", QT_TRANSLATE_NOOP("Commands", "&Rename Folder"), "", "folder-rename", QT_TRANSLATE_NOOP("Commands", "Rename folder")},
    {Cmd::FolderDelete, "actFolderDelete", QT_TRANSLATE_NOOP("Commands", "&Delete Folder"), "", "folder-delete", QT_TRANSLATE_NOOP("Commands", "Delete folder")},
    {Cmd::FolderIcon, "actFolderIcon", QT_TRANSLATE_NOOP("Commands", "Change Folder &Icon..."), "", "folder-icon", QT_TRANSLATE_NOOP("Commands", "Change Folder Icon...")},
    {Cmd::FolderFlag, "actFolderFlag", QT_TRANSLATE_NOOP("Commands", "Change Folder &Flag Marker..."), "", "folder-flag", QT_TRANSLATE_NOOP("Commands", "Assign a flag marker to selected folder")},
    {Cmd::FolderColor, "actFolderColor", QT_TRANSLATE_NOOP("Commands", "Change Folder &Text Color..."), "", "folder-color", QT_TRANSLATE_NOOP("Commands", "Change Folder Text Color...")},
    {Cmd::NextNonEmptyFolder, "actNextNonEmptyFolder", QT_TRANSLATE_NOOP("Commands", "&Go To Next Non-empty Folder"), "F4", "next-nonempty", ""},
    {Cmd::Back, "actBack", QT_TRANSLATE_NOOP("Commands", "&Back"), "F10;Alt+Left", "back", ""},
    {Cmd::Forward, "actForward", QT_TRANSLATE_NOOP("Commands", "&Forward"), "F11;Alt+Right", "forward", ""},
    {Cmd::AuthorAdd, "actAuthorAdd", QT_TRANSLATE_NOOP("Commands", "&Add a New Author"), "", "author-add", QT_TRANSLATE_NOOP("Commands", "Add a new author")},
    {Cmd::AuthorEdit, "actAuthorEdit", QT_TRANSLATE_NOOP("Commands", "&Edit Selected Author"), "", "author-edit", QT_TRANSLATE_NOOP("Commands", "Edit selected author's details")},
    {Cmd::AuthorDelete, "actAuthorDelete", QT_TRANSLATE_NOOP("Commands", "&Delete Selected Author"), "", "author-delete", QT_TRANSLATE_NOOP("Commands", "Delete selected author")},
    {Cmd::AuthorRemoveQuotes, "actAuthorRemoveQuotes", QT_TRANSLATE_NOOP("Commands", "Remove All Quotes From Selected Author"), "", "author-remove-quotes", ""},
    {Cmd::AuthorEmail, "actAuthorEmail", QT_TRANSLATE_NOOP("Commands", "&Send E-mail to Selected Author"), "", "author-email", QT_TRANSLATE_NOOP("Commands", "Send E-mail to selected author")},
    {Cmd::AuthorHomePage, "actAuthorHomePage", QT_TRANSLATE_NOOP("Commands", "&Launch Author's Home Page in Browser"), "", "author-homepage", QT_TRANSLATE_NOOP("Commands", "Launch author's home page in browser")},
    {Cmd::QuoteAdd, "actQuoteAdd", QT_TRANSLATE_NOOP("Commands", "&Add a New Quotation"), "", "quote-add", QT_TRANSLATE_NOOP("Commands", "Add a new quote")},
    {Cmd::QuoteEdit, "actQuoteEdit", QT_TRANSLATE_NOOP("Commands", "&Edit Selected Quotation"), "", "quote-edit", QT_TRANSLATE_NOOP("Commands", "Edit selected quote")},
    {Cmd::QuoteDelete, "actQuoteDelete", QT_TRANSLATE_NOOP("Commands", "&Delete Selected Quotation(s)"), "", "quote-delete", QT_TRANSLATE_NOOP("Commands", "Delete selected quote(s)")},
    {Cmd::QuoteFont, "actQuoteFont", QT_TRANSLATE_NOOP("Commands", "Change &Font Size and Style of Quote"), "", "quote-font", QT_TRANSLATE_NOOP("Commands", "Change font size and style of quote")},
    {Cmd::QuoteColor, "actQuoteColor", QT_TRANSLATE_NOOP("Commands", "Change &Text Color To..."), "", "quote-color", QT_TRANSLATE_NOOP("Commands", "Change text color to...")},
    {Cmd::QuoteRemoveStyle, "actQuoteRemoveStyle", QT_TRANSLATE_NOOP("Commands", "Re&move Font Style"), "", "quote-remove-style", QT_TRANSLATE_NOOP("Commands", "Remove font style")},
    {Cmd::QuoteRemoveColor, "actQuoteRemoveColor", QT_TRANSLATE_NOOP("Commands", "Rem&ove Custom Color"), "", "quote-remove-color", QT_TRANSLATE_NOOP("Commands", "Remove custom color")},
    {Cmd::SelectAll, "actSelectAll", QT_TRANSLATE_NOOP("Commands", "Se&lect All"), "Ctrl+A", "select-all", QT_TRANSLATE_NOOP("Commands", "Select all")},
    {Cmd::DeselectAll, "actDeselectAll", QT_TRANSLATE_NOOP("Commands", "De-select All"), "Shift+Ctrl+A", "deselect-all", QT_TRANSLATE_NOOP("Commands", "Unselect all")},
    {Cmd::RemoveAllQuotes, "actRemoveAllQuotes", QT_TRANSLATE_NOOP("Commands", "Remove All Quotations..."), "", "remove-all", ""},
    {Cmd::AdvancedSearch, "actAdvancedSearch", QT_TRANSLATE_NOOP("Commands", "&Search For Text in Quotations"), "Ctrl+F", "search", QT_TRANSLATE_NOOP("Commands", "Advanced search")},
    {Cmd::FindFirst, "actFindFirst", QT_TRANSLATE_NOOP("Commands", "Find First Matc&h"), "", "find-first", QT_TRANSLATE_NOOP("Commands", "Search for the first match")},
    {Cmd::FindNext, "actFindNext", QT_TRANSLATE_NOOP("Commands", "Find Ne&xt Match"), "", "find-next", QT_TRANSLATE_NOOP("Commands", "Search for the Next match")},
    {Cmd::FilterList, "actFilterList", QT_TRANSLATE_NOOP("Commands", "&Filter the List"), "Ctrl+Shift+F", "", QT_TRANSLATE_NOOP("Commands", "Show only the quotations holding a text")},
    {Cmd::ClearHistory, "actClearHistory", QT_TRANSLATE_NOOP("Commands", "Clear search history"), "", "clear-history", QT_TRANSLATE_NOOP("Commands", "Clear search history")},
    {Cmd::RandomQuote, "actRandomQuote", QT_TRANSLATE_NOOP("Commands", "Sho&w a Random Quote"), "", "random-quote", QT_TRANSLATE_NOOP("Commands", "Show a random quote")},
    {Cmd::CopyQuoteText, "actCopyQuoteText", QT_TRANSLATE_NOOP("Commands", "Cop&y Quote Text to Clipboard"), "", "copy-quote", QT_TRANSLATE_NOOP("Commands", "Copy quote text to clipboard")},
    {Cmd::ChangeIcon, "actChangeIcon", QT_TRANSLATE_NOOP("Commands", "Change icon of selected"), "", "change-icon", QT_TRANSLATE_NOOP("Commands", "Change icon of selected")},
    {Cmd::MarkNormal, "actMarkNormal", QT_TRANSLATE_NOOP("Commands", "Mark as normal"), "", "mark-normal", QT_TRANSLATE_NOOP("Commands", "Mark as normal")},
    {Cmd::RateQuotes, "actRateQuotes", QT_TRANSLATE_NOOP("Commands", "Rated As"), "", "", ""},
    {Cmd::FindDuplicates, "actFindDuplicates", QT_TRANSLATE_NOOP("Commands", "Find &Duplicate Quotations..."), "", "", QT_TRANSLATE_NOOP("Commands", "Find quotations whose texts are the same")},
    {Cmd::Settings, "actSettings", QT_TRANSLATE_NOOP("Commands", "&Settings && Preferences"), "Ctrl+T;Ctrl+,", "settings", QT_TRANSLATE_NOOP("Commands", "Settings and preferences")},
    {Cmd::HelpOnPithbook, "actHelpOnPithbook", QT_TRANSLATE_NOOP("Commands", "&Help on Pithbook"), "F1", "help", ""},
    {Cmd::GettingStarted, "actGettingStarted", QT_TRANSLATE_NOOP("Commands", "&Getting Started"), "", "getting-started", ""},
    {Cmd::OtherProducts, "actOtherProducts", QT_TRANSLATE_NOOP("Commands", "&Other Ovix Products"), "", "products", ""},
    {Cmd::SupportEmail, "actSupportEmail", QT_TRANSLATE_NOOP("Commands", "Customer &Support E-mail"), "", "support-email", ""},
    {Cmd::WebSite, "actWebSite", QT_TRANSLATE_NOOP("Commands", "O&vix Pithbook Web Site"), "", "website", ""},
    {Cmd::About, "actAbout", QT_TRANSLATE_NOOP("Commands", "&About Ovix Pithbook"), "", "about", ""},
    {Cmd::TrayShow, "actTrayShow", QT_TRANSLATE_NOOP("Commands", "Show Pithbook"), "", "tray-show", ""},
    {Cmd::TrayMinimize, "actTrayMinimize", QT_TRANSLATE_NOOP("Commands", "Minimize Pithbook"), "", "tray-minimize", ""},
    {Cmd::TrayAddQuote, "actTrayAddQuote", QT_TRANSLATE_NOOP("Commands", "Add a Quote..."), "", "quote-add", ""},
    {Cmd::TrayHelp, "actTrayHelp", QT_TRANSLATE_NOOP("Commands", "Help on Pithbook"), "", "help", ""},
    {Cmd::TrayAbout, "actTrayAbout", QT_TRANSLATE_NOOP("Commands", "About..."), "", "about", ""},
    {Cmd::TrayExit, "actTrayExit", QT_TRANSLATE_NOOP("Commands", "Exit Pithbook"), "", "exit", ""},
    {Cmd::PreviewSelectAll, "actPreviewSelectAll", QT_TRANSLATE_NOOP("Commands", "Select all text"), "", "select-text", ""},
    {Cmd::PreviewDeselect, "actPreviewDeselect", QT_TRANSLATE_NOOP("Commands", "De-select all"), "", "deselect-text", ""},
    {Cmd::PreviewCopySelected, "actPreviewCopySelected", QT_TRANSLATE_NOOP("Commands", "Copy selected text"), "", "copy-text", ""},
    {Cmd::PreviewCopyAll, "actPreviewCopyAll", QT_TRANSLATE_NOOP("Commands", "Copy all text to clipboard"), "", "copy-quote", ""},
    {Cmd::PreviewZoomIn, "actPreviewZoomIn", QT_TRANSLATE_NOOP("Commands", "Increase font size"), "", "preview-zoom-in", ""},
    {Cmd::PreviewZoomOut, "actPreviewZoomOut", QT_TRANSLATE_NOOP("Commands", "Decrease font size"), "", "preview-zoom-out", ""},
    {Cmd::PreviewZoomNormal, "actPreviewZoomNormal", QT_TRANSLATE_NOOP("Commands", "Normal font size"), "", "preview-zoom-reset", ""},
    {Cmd::PreviewPrevious, "actPreviewPrevious", QT_TRANSLATE_NOOP("Commands", "Previous quote"), "", "preview-prev", ""},
    {Cmd::PreviewNext, "actPreviewNext", QT_TRANSLATE_NOOP("Commands", "Next quote"), "", "preview-next", ""},
    // Added later: File
    {Cmd::ExportTo, "actExportTo", QT_TRANSLATE_NOOP("Commands", "&Export To..."), "", "", QT_TRANSLATE_NOOP("Commands", "Export the quotations to a comma-separated file")},
    // Beside the print commands (File menu and the "Print..." drop-down).
    {Cmd::ExportPdf, "actExportPdf", QT_TRANSLATE_NOOP("Commands", "&Export to PDF..."), "", "export-pdf", QT_TRANSLATE_NOOP("Commands", "Export to PDF")},
    // File menu: the database's backups
    {Cmd::RestoreBackup, "actRestoreBackup", QT_TRANSLATE_NOOP("Commands", "Restore From &Backup..."), "", "", QT_TRANSLATE_NOOP("Commands", "Restore the database from one of its backups")},
};
// clang-format on

static_assert(std::size(kCommands) == std::size_t(Cmd::Count), "every command needs its row");

} // namespace

// Finds the row by position, not by a search, so the rows of kCommands must stand in the order of
// Cmd. The static_assert above notices a wrong number of rows but not two that are swapped; the
// assert here notices those in debug builds. Cmd::Count is no command and must not be passed: it
// would read one row past the end.
const CommandInfo& commandInfo(Cmd id)
{
    const CommandInfo& info = kCommands[std::size_t(id)];
    Q_ASSERT(info.id == id);
    return info;
}

// The window is the parent of the map and of the actions alike, so Qt deletes them with it and
// nothing is deleted by hand. The connections name the map as their context and end with it, so no
// trigger reaches a map that is gone.
CommandMap::CommandMap(QWidget* window) : QObject(window)
{
    for (const CommandInfo& info : kCommands) {
        // Checks the order of the whole table each time a map is built, so in a debug build a
        // misplaced row shows up at once and not when its command is first used.
        Q_ASSERT(&commandInfo(info.id) == &info);
        // The table only marks its texts for translation; the lookup happens here, and its context
        // must be the same "Commands" as in the marks. A translator has to be installed before the
        // map is built, since nothing here looks the captions up again.
        auto* a = new QAction(QCoreApplication::translate("Commands", info.caption), window);
        a->setObjectName(QString::fromLatin1(info.objectName));
        // Without a hint the caption serves, less its mnemonic signs: "&Save" gives "Save". text()
        // returns a copy, so the action keeps its own. Both signs of a "&&" would go as well,
        // which is why a caption with a real ampersand, such as that of Settings, needs a hint in
        // its row.
        const QString hint = *info.hint ? QCoreApplication::translate("Commands", info.hint)
                                        : a->text().remove(QLatin1Char('&'));
        a->setToolTip(hint);
        a->setStatusTip(hint);
        // The program's own key first (shown in the menu), then the desktop's
        // usual one where it is free.
        if (*info.shortcut) {
            // A semicolon separates alternative keys: "Ctrl+Shift+Z;Ctrl+Y" becomes two sequences,
            // and either one triggers Redo. A comma could not do this, because QKeySequence reads
            // it as the step between keys pressed one after another, and Settings uses it as a key
            // in "Ctrl+,".
            QList<QKeySequence> keys;
            for (const QString& key : QString::fromLatin1(info.shortcut).split(QLatin1Char(';')))
                keys << QKeySequence(key);
            a->setShortcuts(keys);
        }
        // A row with an empty icon name, such as History, gets no image here, and an entry that
        // CommandMenu makes for it copies that empty icon.
        if (*info.icon)
            Theme::setActionImage(a, QStringLiteral("actions/") + QString::fromLatin1(info.icon));
        a->setCheckable(info.checkable);
        // In a menu an icon takes the place of the check mark: a show/hide
        // entry would not show its state.
        if (info.checkable)
            a->setIconVisibleInMenu(false);
        a->setEnabled(false); // until a part of the program attaches its handler
        const Cmd id = info.id;
        // The function is looked up when the action is triggered because none is attached yet;
        // handle() comes later and may also replace it. An entry whose `run` is empty is allowed
        // and does nothing. The isEnabled() test keeps the function from running for a command
        // that is disabled at that moment. For a checkable command Qt has already switched the
        // check mark when this runs, so a handler that reads isChecked() sees the new state.
        connect(a, &QAction::triggered, this, [this, id] {
            auto it = m_handlers.constFind(id);
            if (it != m_handlers.cend() && it->run && m_actions.value(id)->isEnabled())
                it->run();
        });
        m_actions.insert(info.id, a);
    }
    // Markers count from 1, and the number goes into the caption, the names, the data and the key
    // alike: marker 3 is actNextMarker3, has the image flags/flag-03 (padded to two digits) and
    // answers to Ctrl+3. Only the first five get a key. They have no row in kCommands and no Cmd,
    // so commandInfo() and handle() do not reach them.
    for (int i = 1; i <= MarkerCount; ++i) {
        auto* a = new QAction(tr("Go to next marker %1").arg(i), window);
        Theme::setActionImage(a, QStringLiteral("flags/flag-%1").arg(i, 2, 10, QLatin1Char('0')));
        a->setObjectName(QStringLiteral("actNextMarker%1").arg(i));
        a->setData(i);
        if (i <= 5)
            a->setShortcut(QKeySequence(QStringLiteral("Ctrl+%1").arg(i)));
        a->setEnabled(false);
        // m_runMarker is read at the trigger, not copied, so the markers can be built before
        // handleMarkers() supplies it. Until then it is empty, and calling an empty std::function
        // would throw, hence the test.
        connect(a, &QAction::triggered, this, [this, a, i] {
            if (m_runMarker && a->isEnabled())
                m_runMarker(i);
        });
        m_markers.append(a);
    }
}

// One function serves all markers and is given the number of the one chosen, starting from 1. The
// separate flag is needed because an empty `enabledWhen` means that the markers stay enabled;
// without it refresh() could not tell this from markers that nobody has attached. The closing
// refresh() asks the conditions of the commands too, so whatever those read must be ready when
// this is called.
void CommandMap::handleMarkers(std::function<void(int)> run, std::function<bool()> enabledWhen)
{
    m_runMarker = std::move(run);
    m_markersEnabledWhen = std::move(enabledWhen);
    m_markersHandled = true;
    refresh();
}

// A second call for the same command replaces the first function and its condition. The condition
// is asked right here, so what it reads must exist by now; later changes show only after a
// refresh(). Without a condition the command is enabled from here on.
void CommandMap::handle(Cmd id, std::function<void()> run, std::function<bool()> enabledWhen)
{
    // Both functions are moved away, so from here on the condition has to be read from m_handlers
    // and no longer from the parameter.
    m_handlers.insert(id, Handler{std::move(run), std::move(enabledWhen)});
    // Needs no test for null: the constructor made an action for each row of the table, and the
    // table has a row for each command.
    QAction* a = m_actions.value(id);
    a->setEnabled(!m_handlers[id].enabledWhen || m_handlers[id].enabledWhen());
}

// Sets the commands and markers to what their conditions say now. A command without a handler is
// disabled, one with a handler but no condition is enabled, and otherwise the condition decides.
// Code that changes what a condition depends on has to call this, or the toolbars and keys keep
// the old state. The conditions also run each time a CommandMenu opens, so they should be quick,
// and they must not call refresh() themselves, which would never end.
void CommandMap::refresh()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        auto h = m_handlers.constFind(it.key());
        const bool enabled = h != m_handlers.cend() && (!h->enabledWhen || h->enabledWhen());
        // An action that is already right is left alone, so a refresh that changes nothing sends
        // no change signal to the menus, toolbars and mirrored entries that listen.
        if (it.value()->isEnabled() != enabled)
            it.value()->setEnabled(enabled);
    }
    // The markers share one condition, so it is asked once and not for each of them.
    const bool markers = m_markersHandled && (!m_markersEnabledWhen || m_markersEnabledWhen());
    // as_const makes the loop use the const iterators; the others would make a Qt list copy itself
    // if it were shared.
    for (QAction* a : std::as_const(m_markers))
        if (a->isEnabled() != markers)
            a->setEnabled(markers);
}

// The owner is the parent of this object and of the menu, so both go with the widget. The map is
// kept by reference and must live as long as this menu can open. Entries appear in the order in
// which the add functions are called.
CommandMenu::CommandMenu(CommandMap& commands, QWidget* owner, const QString& objectName)
    : QObject(owner), m_commands(commands), m_owner(owner), m_menu(new QMenu(owner))
{
    m_menu->setObjectName(objectName);
    // The order matters: the commands are brought up to date first, then their state is copied to
    // the entries. The copying is not made needless by the change signal that add() connects,
    // because submenus have no such connection and get their state only here.
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        m_commands.refresh();
        for (const auto& [entry, command] : std::as_const(m_mirrors))
            entry->setEnabled(command->isEnabled());
    });
    // With this policy a right click or the menu key makes the owner emit
    // customContextMenuRequested instead of handling the request itself; without it the connection
    // below would not be called.
    owner->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(owner, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // A scroll area reports the position relative to its viewport, other widgets relative to
        // themselves. Mapping a table's position from the table itself would open the menu too
        // high by the height of its header. The cast gives null for a widget that is no scroll
        // area, and then the owner is used.
        auto* scroll = qobject_cast<QAbstractScrollArea*>(m_owner);
        m_menu->popup((scroll ? scroll->viewport() : m_owner)->mapToGlobal(pos));
    });
}

// Makes an entry of its own instead of putting the command's action into the menu, so that caption
// and key can differ from those in the main menu. Its name is that of the command with "Popup"
// added: actCopy gives actCopyPopup. The caption is used as given, so the caller passes it already
// translated. The returned entry belongs to the menu.
QAction* CommandMenu::add(Cmd id, const QString& caption, const QString& key)
{
    QAction* command = m_commands.action(id);
    QAction* entry = m_menu->addAction(command->icon(), caption);
    entry->setObjectName(command->objectName() + QStringLiteral("Popup"));
    // The click goes through the command's own trigger, so the lookup and the enabled test in
    // CommandMap hold for the popup as well, and a handler attached later serves both.
    connect(entry, &QAction::triggered, command, &QAction::trigger);
    if (!key.isEmpty()) {
        entry->setShortcut(QKeySequence(key));
        // The key answers only while the owner or a widget inside it has the focus, so two
        // separate lists can use the same key for different commands. Qt judges this by the
        // widgets an action has been added to, which is why the entry is added to the owner as
        // well as to the menu; in the closed menu alone it would not answer.
        entry->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_owner->addAction(entry);
    }
    // Keys and direct triggers work as long as the command does, menu open or not.
    connect(command, &QAction::changed, entry,
            [entry, command] { entry->setEnabled(command->isEnabled()); });
    // The connection above reports only later changes, so the present state is copied once by
    // hand.
    entry->setEnabled(command->isEnabled());
    m_mirrors.append(qMakePair(entry, command));
    return entry;
}

// Hangs a ready-made menu into this one and lets it follow a command: it takes the command's
// enabled state whenever this menu is about to open, and its icon now if it has none. The command
// itself is not triggered from here; the submenu's own entries do the work. addMenu() takes no
// ownership, so the submenu stays with whoever made it and must live as long as this menu, which
// keeps its action in m_mirrors.
QMenu* CommandMenu::addSubmenu(QMenu* submenu, Cmd followsId)
{
    QAction* command = m_commands.action(followsId);
    if (submenu->icon().isNull())
        submenu->setIcon(command->icon());
    m_menu->addMenu(submenu);
    m_mirrors.append(qMakePair(submenu->menuAction(), command));
    return submenu;
}

void CommandMenu::addSeparator()
{
    m_menu->addSeparator();
}

// The entry is connected to nothing: choosing it closes the menu, as choosing an entry does
// anyway, and no command runs. It is not in m_mirrors, so it stays enabled whatever the commands
// do.
void CommandMenu::addCancel()
{
    m_menu->addAction(tr("Cancel"));
}
