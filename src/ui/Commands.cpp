#include "Commands.h"

#include "Theme.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QWidget>

#include <array>

namespace
{

// clang-format off
const CommandInfo kCommands[] = {
    {Cmd::CreateDatabase, "actCreateDatabase", "&Create a New Database", "", "create-database", "Create A New Database"},
    {Cmd::OpenDatabase, "actOpenDatabase", "&Open an Existing Database", "", "open-database", "Open an Existing Database"},
    {Cmd::Import, "actImport", "&Import From...", "", "import", ""},
    {Cmd::Save, "actSave", "&Save", "Ctrl+S", "save", ""},
    {Cmd::PrintPageSetup, "actPrintPageSetup", "&Print Page Setup", "", "print-setup", "Print Page Setup"},
    {Cmd::PrinterSetup, "actPrinterSetup", "P&rinter Setup", "", "printer-setup", "Printer setup"},
    {Cmd::PrintPreview, "actPrintPreview", "Pri&nt Preview", "Ctrl+P", "print-preview", "Print Preview"},
    {Cmd::PrintQuotations, "actPrintQuotations", "Print &Quotations", "", "print", "Print..."},
    {Cmd::Exit, "actExit", "E&xit", "", "exit", ""},
    {Cmd::Cut, "actCut", "Cu&t", "Ctrl+X", "cut", "Cut"},
    {Cmd::Copy, "actCopy", "&Copy", "Ctrl+C", "copy", "Copy"},
    {Cmd::Paste, "actPaste", "&Paste", "Ctrl+V", "paste", "Paste"},
    {Cmd::ViewSearchStatusBar, "actViewSearchStatusBar", "&Simple Search/Status bar", "", "view-search-bar", "", true},
    {Cmd::ViewMainToolbar, "actViewMainToolbar", "Show &main toolbar", "", "view-toolbar", "", true},
    {Cmd::ViewNavigatorToolbar, "actViewNavigatorToolbar", "Show &Navigator toolbar", "", "view-toolbar", "", true},
    {Cmd::ViewAuthorsToolbar, "actViewAuthorsToolbar", "Show &Authors toolbar", "", "view-toolbar", "", true},
    {Cmd::ViewPreviewToolbar, "actViewPreviewToolbar", "Show &Quotes Preview toolbar", "", "view-toolbar", "", true},
    {Cmd::ViewFolders, "actViewFolders", "Show &Folders", "", "view-folders", "Show or Hide Folders", true},
    {Cmd::ViewTooltips, "actViewTooltips", "Show &Tooltips", "", "view-tooltips", "Tooltips", true},
    {Cmd::SwitchView, "actSwitchView", "Switch to Vertical Small View", "F8", "switch-view", "Switch to Vertical Small View"},
    {Cmd::ThemeBlue, "actThemeBlue", "&Ovix Blue Theme", "", "color-theme", "", true},
    {Cmd::ThemeStandard, "actThemeStandard", "&Standard System Theme", "", "color-theme", "", true},
    {Cmd::FolderAdd, "actFolderAdd", "&Add a New Folder", "", "folder-add", "Add a New Folder"},
    {Cmd::SubfolderAdd, "actSubfolderAdd", "Add a &New Subfolder", "", "subfolder-add", "New Subfolder"},
    {Cmd::FolderRename, "actFolderRename", "&Rename Folder", "", "folder-rename", "Rename folder"},
    {Cmd::FolderDelete, "actFolderDelete", "&Delete Folder", "", "folder-delete", "Delete folder"},
    {Cmd::FolderIcon, "actFolderIcon", "Change Folder &Icon...", "", "folder-icon", "Change Folder Icon..."},
    {Cmd::FolderFlag, "actFolderFlag", "Change Folder &Flag Marker...", "", "folder-flag", "Assign a flag marker to selected folder"},
    {Cmd::FolderColor, "actFolderColor", "Change Folder &Text Color...", "", "folder-color", "Change Folder Text Color..."},
    {Cmd::NextNonEmptyFolder, "actNextNonEmptyFolder", "&Go To Next Non-empty Folder", "F4", "next-nonempty", ""},
    {Cmd::Back, "actBack", "&Back", "F10", "back", ""},
    {Cmd::Forward, "actForward", "&Forward", "F11", "forward", ""},
    {Cmd::AuthorAdd, "actAuthorAdd", "&Add a New Author", "", "author-add", "Add a new author"},
    {Cmd::AuthorEdit, "actAuthorEdit", "&Edit Selected Author", "", "author-edit", "Edit selected author's details"},
    {Cmd::AuthorDelete, "actAuthorDelete", "&Delete Selected Author", "", "author-delete", "Delete selected author"},
    {Cmd::AuthorRemoveQuotes, "actAuthorRemoveQuotes", "Remove All Quotes From Selected Author", "", "author-remove-quotes", ""},
    {Cmd::AuthorEmail, "actAuthorEmail", "&Send E-mail to Selected Author", "", "author-email", "Send E-mail to selected author"},
    {Cmd::AuthorHomePage, "actAuthorHomePage", "&Launch Author's Home Page in Browser", "", "author-homepage", "Launch author's home page in browser"},
    {Cmd::QuoteAdd, "actQuoteAdd", "&Add a New Quotation", "", "quote-add", "Add a new quote"},
    {Cmd::QuoteEdit, "actQuoteEdit", "&Edit Selected Quotation", "", "quote-edit", "Edit selected quote"},
    {Cmd::QuoteDelete, "actQuoteDelete", "&Delete Selected Quotation(s)", "", "quote-delete", "Delete selected quote(s)"},
    {Cmd::QuoteFont, "actQuoteFont", "Change &Font Size and Style of Quote", "", "quote-font", "Change font size and style of quote"},
    {Cmd::QuoteColor, "actQuoteColor", "Change &Text Color To...", "", "quote-color", "Change text color to..."},
    {Cmd::QuoteRemoveStyle, "actQuoteRemoveStyle", "Re&move Font Style", "", "quote-remove-style", "Remove font style"},
    {Cmd::QuoteRemoveColor, "actQuoteRemoveColor", "Rem&ove Custom Color", "", "quote-remove-color", "Remove custom color"},
    {Cmd::SelectAll, "actSelectAll", "Se&lect All", "Ctrl+A", "select-all", "Select all"},
    {Cmd::DeselectAll, "actDeselectAll", "De-select All", "Shift+Ctrl+A", "deselect-all", "Unselect all"},
    {Cmd::RemoveAllQuotes, "actRemoveAllQuotes", "Remove All Quotations...", "", "remove-all", ""},
    {Cmd::AdvancedSearch, "actAdvancedSearch", "&Search For Text in Quotations", "Ctrl+F", "search", "Advanced search"},
    {Cmd::FindFirst, "actFindFirst", "Find First Matc&h", "", "find-first", "Search for the first match"},
    {Cmd::FindNext, "actFindNext", "Find Ne&xt Match", "", "find-next", "Search for the Next match"},
    {Cmd::ClearHistory, "actClearHistory", "Clear search history", "", "clear-history", "Clear search history"},
    {Cmd::RandomQuote, "actRandomQuote", "Sho&w a Random Quote", "", "random-quote", "Show a random quote"},
    {Cmd::CopyQuoteText, "actCopyQuoteText", "Cop&y Quote Text to Clipboard", "", "copy-quote", "Copy quote text to clipboard"},
    {Cmd::ChangeIcon, "actChangeIcon", "Change icon of selected", "", "change-icon", "Change icon of selected"},
    {Cmd::MarkNormal, "actMarkNormal", "Mark as normal", "", "mark-normal", "Mark as normal"},
    {Cmd::RateQuotes, "actRateQuotes", "Rated As", "", "", ""},
    {Cmd::Settings, "actSettings", "&Settings && Preferences", "Ctrl+T", "settings", "Settings and preferences"},
    {Cmd::HelpOnPithbook, "actHelpOnPithbook", "&Help on Pithbook", "F1", "help", ""},
    {Cmd::GettingStarted, "actGettingStarted", "&Getting Started", "", "getting-started", ""},
    {Cmd::OtherProducts, "actOtherProducts", "&Other Ovix Products", "", "products", ""},
    {Cmd::SupportEmail, "actSupportEmail", "Customer &Support E-mail", "", "support-email", ""},
    {Cmd::WebSite, "actWebSite", "O&vix Pithbook Web Site", "", "website", ""},
    {Cmd::About, "actAbout", "&About Ovix Pithbook", "", "about", ""},
    {Cmd::TrayShow, "actTrayShow", "Show Pithbook", "", "tray-show", ""},
    {Cmd::TrayMinimize, "actTrayMinimize", "Minimize Pithbook", "", "tray-minimize", ""},
    {Cmd::TrayAddQuote, "actTrayAddQuote", "Add a Quote...", "", "quote-add", ""},
    {Cmd::TrayHelp, "actTrayHelp", "Help on Pithbook", "", "help", ""},
    {Cmd::TrayAbout, "actTrayAbout", "About...", "", "about", ""},
    {Cmd::TrayExit, "actTrayExit", "Exit Pithbook", "", "exit", ""},
    {Cmd::PreviewSelectAll, "actPreviewSelectAll", "Select all text", "", "select-text", ""},
    {Cmd::PreviewDeselect, "actPreviewDeselect", "De-select all", "", "deselect-text", ""},
    {Cmd::PreviewCopySelected, "actPreviewCopySelected", "Copy selected text", "", "copy-text", ""},
    {Cmd::PreviewCopyAll, "actPreviewCopyAll", "Copy all text to clipboard", "", "copy-quote", ""},
    {Cmd::PreviewZoomIn, "actPreviewZoomIn", "Increase font size", "", "preview-zoom-in", ""},
    {Cmd::PreviewZoomOut, "actPreviewZoomOut", "Decrease font size", "", "preview-zoom-out", ""},
    {Cmd::PreviewZoomNormal, "actPreviewZoomNormal", "Normal font size", "", "preview-zoom-reset", ""},
    {Cmd::PreviewPrevious, "actPreviewPrevious", "Previous quote", "", "preview-prev", ""},
    {Cmd::PreviewNext, "actPreviewNext", "Next quote", "", "preview-next", ""},
    // Added later: File
    {Cmd::ExportTo, "actExportTo", "&Export To...", "", "", "Export the quotations to a comma-separated file"},
    // Beside the print commands (File menu and the "Print..." drop-down).
    {Cmd::ExportPdf, "actExportPdf", "&Export to PDF...", "", "export-pdf", "Export to PDF"},
    // File menu: the database's backups
    {Cmd::RestoreBackup, "actRestoreBackup", "Restore From &Backup...", "", "", "Restore the database from one of its backups"},
};
// clang-format on

static_assert(std::size(kCommands) == std::size_t(Cmd::Count), "every command needs its row");

} // namespace

const CommandInfo& commandInfo(Cmd id)
{
    const CommandInfo& info = kCommands[std::size_t(id)];
    Q_ASSERT(info.id == id);
    return info;
}

CommandMap::CommandMap(QWidget* window) : QObject(window)
{
    for (const CommandInfo& info : kCommands) {
        Q_ASSERT(&commandInfo(info.id) == &info);
        auto* a = new QAction(QString::fromUtf8(info.caption), window);
        a->setObjectName(QString::fromLatin1(info.objectName));
        const QString hint =
            *info.hint ? QString::fromUtf8(info.hint) : a->text().remove(QLatin1Char('&'));
        a->setToolTip(hint);
        a->setStatusTip(hint);
        if (*info.shortcut)
            a->setShortcut(QKeySequence(QString::fromLatin1(info.shortcut)));
        if (*info.icon)
            Theme::setActionImage(a, QStringLiteral("actions/") + QString::fromLatin1(info.icon));
        a->setCheckable(info.checkable);
        a->setEnabled(false); // until a part of the program attaches its handler
        const Cmd id = info.id;
        connect(a, &QAction::triggered, this, [this, id] {
            auto it = m_handlers.constFind(id);
            if (it != m_handlers.cend() && it->run && m_actions.value(id)->isEnabled())
                it->run();
        });
        m_actions.insert(info.id, a);
    }
    for (int i = 1; i <= MarkerCount; ++i) {
        auto* a = new QAction(QStringLiteral("Go to next marker %1").arg(i), window);
        Theme::setActionImage(a, QStringLiteral("flags/flag-%1").arg(i, 2, 10, QLatin1Char('0')));
        a->setObjectName(QStringLiteral("actNextMarker%1").arg(i));
        a->setData(i);
        if (i <= 5)
            a->setShortcut(QKeySequence(QStringLiteral("Ctrl+%1").arg(i)));
        a->setEnabled(false);
        connect(a, &QAction::triggered, this, [this, a, i] {
            if (m_runMarker && a->isEnabled())
                m_runMarker(i);
        });
        m_markers.append(a);
    }
}

void CommandMap::handleMarkers(std::function<void(int)> run, std::function<bool()> enabledWhen)
{
    m_runMarker = std::move(run);
    m_markersEnabledWhen = std::move(enabledWhen);
    m_markersHandled = true;
    refresh();
}

void CommandMap::handle(Cmd id, std::function<void()> run, std::function<bool()> enabledWhen)
{
    m_handlers.insert(id, Handler{std::move(run), std::move(enabledWhen)});
    QAction* a = m_actions.value(id);
    a->setEnabled(!m_handlers[id].enabledWhen || m_handlers[id].enabledWhen());
}

void CommandMap::refresh()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        auto h = m_handlers.constFind(it.key());
        const bool enabled = h != m_handlers.cend() && (!h->enabledWhen || h->enabledWhen());
        if (it.value()->isEnabled() != enabled)
            it.value()->setEnabled(enabled);
    }
    const bool markers = m_markersHandled && (!m_markersEnabledWhen || m_markersEnabledWhen());
    for (QAction* a : std::as_const(m_markers))
        if (a->isEnabled() != markers)
            a->setEnabled(markers);
}

CommandMenu::CommandMenu(CommandMap& commands, QWidget* owner, const QString& objectName)
    : QObject(owner), m_commands(commands), m_owner(owner), m_menu(new QMenu(owner))
{
    m_menu->setObjectName(objectName);
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        m_commands.refresh();
        for (const auto& [entry, command] : std::as_const(m_mirrors))
            entry->setEnabled(command->isEnabled());
    });
    owner->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(owner, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        auto* scroll = qobject_cast<QAbstractScrollArea*>(m_owner);
        m_menu->popup((scroll ? scroll->viewport() : m_owner)->mapToGlobal(pos));
    });
}

QAction* CommandMenu::add(Cmd id, const QString& caption, const QString& key)
{
    QAction* command = m_commands.action(id);
    QAction* entry = m_menu->addAction(command->icon(), caption);
    entry->setObjectName(command->objectName() + QStringLiteral("Popup"));
    connect(entry, &QAction::triggered, command, &QAction::trigger);
    if (!key.isEmpty()) {
        entry->setShortcut(QKeySequence(key));
        entry->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_owner->addAction(entry);
    }
    // Keys and direct triggers work as long as the command does, menu open or not.
    connect(command, &QAction::changed, entry,
            [entry, command] { entry->setEnabled(command->isEnabled()); });
    entry->setEnabled(command->isEnabled());
    m_mirrors.append(qMakePair(entry, command));
    return entry;
}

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

void CommandMenu::addCancel()
{
    m_menu->addAction(QStringLiteral("Cancel"));
}
