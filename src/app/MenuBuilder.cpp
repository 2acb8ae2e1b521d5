/*
 * Turns fixed lists of commands into the menus and toolbars of a window. The build functions hand
 * their lists to addEntries or addButtons, which both go through addActions; it takes the shared
 * action from the CommandMap or makes a hidden twin of it. Because a menu and a toolbar hold the
 * same action object, its enabled state and check mark agree in both places. Menus whose content
 * is a list of databases are created empty and handed back through pointer arguments;
 * fillDatabaseMenu can fill such a menu repeatedly, with reopenPages cutting the names into pages.
 */
#include "MenuBuilder.h"

#include "ui/Theme.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace MenuBuilder
{
namespace
{

// An entry of a menu layout: a command, a separator (Cmd::Count), or a
// command the menu holds hidden.
struct Entry {
    Cmd cmd;
    // Defaults to true, so {Cmd::Undo} is a visible entry and {Cmd::Cut, false} a hidden one.
    bool shown = true;
};
// Cmd::Count serves as the separator mark, so addActions must test for it before it asks the map
// for an action.
constexpr Entry Sep{Cmd::Count};

// A hidden entry: the menu or toolbar holds an invisible twin; the real
// action stays on the window so that its key goes on working.
QAction* hiddenTwin(QAction* a, QObject* owner, const QString& suffix)
{
    // Icon, text and tool tip are copied once; later changes to the real action do not reach the
    // twin. The owner is the menu or toolbar, which deletes the twin with itself.
    auto* twin = new QAction(a->icon(), a->text(), owner);
    twin->setToolTip(a->toolTip());
    twin->setObjectName(a->objectName() + suffix);
    // Hiding the real action instead would also silence its shortcut, since Qt ignores the keys of
    // invisible actions.
    twin->setVisible(false);
    // Triggering the twin runs the real action, which still does nothing while it is disabled.
    QObject::connect(twin, &QAction::triggered, a, &QAction::trigger);
    return twin;
}

// Adds the entries to a menu or a toolbar; a hidden one becomes a twin named
// after the action plus `suffix` ("Entry" in menus, "Button" on toolbars).
template <typename Target>
void addActions(Target* target, CommandMap& commands, std::initializer_list<Entry> entries,
                const QString& suffix)
{
    for (const Entry& e : entries) {
        if (e.cmd == Cmd::Count) {
            target->addSeparator();
            continue;
        }
        QAction* a = commands.action(e.cmd);
        if (e.shown)
            target->addAction(a);
        else
            target->addAction(hiddenTwin(a, target, suffix));
    }
}

// The suffix keeps object names apart: Cut is hidden both in the Edit menu and on the second
// toolbar, and its two twins end in "Entry" and "Button".
void addEntries(QMenu* menu, CommandMap& commands, std::initializer_list<Entry> entries)
{
    addActions(menu, commands, entries, QStringLiteral("Entry"));
}

void addButtons(QToolBar* bar, CommandMap& commands, std::initializer_list<Entry> entries)
{
    addActions(bar, commands, entries, QStringLiteral("Button"));
}

// The caption arrives untranslated. Callers wrap it in QT_TRANSLATE_NOOP so that the translation
// tools collect it, and the context there must be the same "MenuBuilder" that is looked up here.
QMenu* addMenu(QMenuBar* bar, const char* objectName, const char* caption)
{
    QMenu* m = bar->addMenu(QCoreApplication::translate("MenuBuilder", caption));
    m->setObjectName(QString::fromLatin1(objectName));
    return m;
}

} // namespace

// Order of calls is order on screen. The File list is split in two because the Reopen submenu has
// to land between Open and the first separator. Both output pointers are written unconditionally,
// so neither may be null; the Reopen menu comes back empty, the Tools menu with its entries
// already in it.
void buildMenuBar(QMenuBar* bar, CommandMap& c, QMenu** reopenMenu, QMenu** toolsMenu)
{
    QMenu* file = addMenu(bar, "menuFile", QT_TRANSLATE_NOOP("MenuBuilder", "&File"));
    addEntries(file, c, {{Cmd::CreateDatabase}, {Cmd::OpenDatabase}});
    *reopenMenu = file->addMenu(QCoreApplication::translate("MenuBuilder", "&Reopen"));
    (*reopenMenu)->setObjectName(QStringLiteral("menuReopen"));
    // A submenu shows its icon through its menuAction(), so the image is set there and not on the
    // menu.
    Theme::setActionImage((*reopenMenu)->menuAction(), QStringLiteral("actions/open-database"));
    addEntries(file, c,
               {Sep,
                {Cmd::Import},
                {Cmd::ExportTo},
                {Cmd::Save, false},
                {Cmd::RestoreBackup},
                Sep,
                {Cmd::PrintPageSetup},
                {Cmd::PrinterSetup},
                {Cmd::PrintPreview},
                {Cmd::PrintQuotations},
                {Cmd::ExportPdf},
                Sep,
                {Cmd::Exit}});

    QMenu* edit = addMenu(bar, "menuEdit", QT_TRANSLATE_NOOP("MenuBuilder", "&Edit"));
    addEntries(edit, c,
               {{Cmd::Undo}, {Cmd::Redo}, {Cmd::History}, {Cmd::Cut, false}, {Cmd::Copy, false},
                {Cmd::Paste, false}});

    QMenu* view = addMenu(bar, "menuView", QT_TRANSLATE_NOOP("MenuBuilder", "&View"));
    addEntries(view, c,
               {{Cmd::ViewSearchStatusBar},
                {Cmd::ViewMainToolbar},
                {Cmd::ViewNavigatorToolbar},
                {Cmd::ViewAuthorsToolbar},
                {Cmd::ViewPreviewToolbar},
                {Cmd::ViewFolders},
                {Cmd::ViewTooltips},
                Sep,
                {Cmd::SwitchView},
                Sep});
    QMenu* theme =
        view->addMenu(QCoreApplication::translate("MenuBuilder", "&Change Color Theme..."));
    theme->setObjectName(QStringLiteral("menuTheme"));
    addEntries(theme, c, {{Cmd::ThemeBlue}, {Cmd::ThemeStandard}});

    QMenu* nav = addMenu(bar, "menuNavigator", QT_TRANSLATE_NOOP("MenuBuilder", "&Navigator"));
    addEntries(nav, c,
               {{Cmd::FolderAdd},
                {Cmd::SubfolderAdd},
                {Cmd::FolderRename},
                Sep,
                {Cmd::FolderDelete},
                Sep,
                {Cmd::FolderIcon},
                {Cmd::FolderFlag},
                {Cmd::FolderColor},
                Sep,
                {Cmd::NextNonEmptyFolder},
                {Cmd::Back, false},
                {Cmd::Forward, false}});
    // "Go to next marker 1" .. "10", then "More..." with 11 .. 40; Ctrl+1 .. Ctrl+5
    // reach the first five. They are commands of the map like any other.
    QMenu* markers = nav;
    // The target menu changes once, at 11: markers 1 to 10 go straight into Navigator, then
    // "More..." is added below them and receives 11 and everything after it.
    for (int i = 1; i <= CommandMap::MarkerCount; ++i) {
        if (i == 11) {
            markers = nav->addMenu(QCoreApplication::translate("MenuBuilder", "More..."));
            markers->setObjectName(QStringLiteral("menuMarkersMore"));
        }
        markers->addAction(c.marker(i));
    }

    QMenu* authors = addMenu(bar, "menuAuthors", QT_TRANSLATE_NOOP("MenuBuilder", "&Authors"));
    addEntries(authors, c,
               {{Cmd::AuthorAdd},
                {Cmd::AuthorEdit},
                Sep,
                {Cmd::AuthorDelete},
                Sep,
                {Cmd::AuthorRemoveQuotes},
                Sep,
                {Cmd::AuthorEmail},
                {Cmd::AuthorHomePage}});

    QMenu* quotes = addMenu(bar, "menuQuotations", QT_TRANSLATE_NOOP("MenuBuilder", "&Quotations"));
    addEntries(quotes, c,
               {{Cmd::QuoteAdd},
                {Cmd::QuoteEdit},
                Sep,
                {Cmd::QuoteDelete},
                Sep,
                {Cmd::QuoteFont},
                {Cmd::QuoteColor},
                {Cmd::QuoteRemoveStyle},
                {Cmd::QuoteRemoveColor},
                Sep,
                {Cmd::SelectAll},
                {Cmd::DeselectAll},
                Sep,
                {Cmd::RemoveAllQuotes},
                Sep,
                {Cmd::AdvancedSearch, false},
                Sep,
                {Cmd::FindFirst, false},
                {Cmd::FindNext, false},
                {Cmd::FilterList},
                Sep,
                {Cmd::RandomQuote},
                {Cmd::CopyQuoteText}});

    *toolsMenu = addMenu(bar, "menuTools", QT_TRANSLATE_NOOP("MenuBuilder", "&Tools"));
    addEntries(*toolsMenu, c, {{Cmd::FindDuplicates}, Sep, {Cmd::Settings}});

    QMenu* help = addMenu(bar, "menuHelp", QT_TRANSLATE_NOOP("MenuBuilder", "&Help"));
    addEntries(help, c,
               {{Cmd::GettingStarted},
                {Cmd::HelpOnPithbook},
                Sep,
                {Cmd::OtherProducts},
                Sep,
                {Cmd::SupportEmail},
                {Cmd::WebSite},
                Sep,
                {Cmd::About}});
}

// The buttons must be on the bar before their drop-downs can be attached, because widgetForAction
// finds a button only for an action already added.
void buildMainToolbar(QToolBar* bar, CommandMap& c, QMenu** openDropDown)
{
    bar->setObjectName(QStringLiteral("TBToolbar12"));
    addButtons(bar, c, {{Cmd::CreateDatabase}, {Cmd::OpenDatabase}});
    // *openDropDown is assigned only inside this branch, so the caller should give its pointer a
    // known value beforehand. The menu is created empty, with the button as its parent.
    if (auto* button =
            qobject_cast<QToolButton*>(bar->widgetForAction(c.action(Cmd::OpenDatabase)))) {
        *openDropDown = new QMenu(button);
        (*openDropDown)->setObjectName(QStringLiteral("menuOpenDropDown"));
        button->setMenu(*openDropDown);
        // In this mode a click on the button still opens the database command, while the arrow
        // beside it opens the menu.
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    addButtons(bar, c,
               {Sep,
                {Cmd::QuoteAdd},
                {Cmd::QuoteEdit},
                {Cmd::QuoteDelete},
                Sep,
                {Cmd::Undo},
                {Cmd::Redo},
                Sep,
                {Cmd::CopyQuoteText},
                Sep,
                {Cmd::QuoteFont},
                {Cmd::QuoteColor},
                {Cmd::QuoteRemoveStyle},
                {Cmd::QuoteRemoveColor},
                Sep,
                {Cmd::SelectAll},
                {Cmd::DeselectAll},
                Sep,
                {Cmd::Settings},
                {Cmd::PrintQuotations},
                {Cmd::ViewFolders, false},
                {Cmd::ChangeIcon, false},
                {Cmd::MarkNormal, false}});
    if (auto* button =
            qobject_cast<QToolButton*>(bar->widgetForAction(c.action(Cmd::PrintQuotations)))) {
        // The menu is parented to the button because QToolButton::setMenu does not take ownership.
        // Its entries are the same actions as in the File menu.
        auto* print = new QMenu(button);
        print->setObjectName(QStringLiteral("menuPrintDropDown"));
        print->addAction(c.action(Cmd::PrintPageSetup));
        print->addAction(c.action(Cmd::PrinterSetup));
        print->addAction(c.action(Cmd::PrintPreview));
        print->addAction(c.action(Cmd::ExportPdf));
        button->setMenu(print);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

void buildSecondToolbar(QToolBar* bar, CommandMap& c)
{
    bar->setObjectName(QStringLiteral("TBToolbar3"));
    addButtons(bar, c, {{Cmd::Cut, false}, {Cmd::Copy, false}, {Cmd::Paste, false}});
    // "Go to folder markers": a hidden drop-down of markers 1 .. 20, each entry
    // triggering the Navigator menu's entry of the same number.
    auto* markers =
        new QAction(QCoreApplication::translate("MenuBuilder", "Go to folder markers"), bar);
    Theme::setActionImage(markers, QStringLiteral("actions/go-markers"));
    markers->setObjectName(QStringLiteral("actGoToMarkersButton"));
    // QAction::setMenu leaves ownership alone too, so the bar is made the parent and deletes the
    // menu.
    auto* markerMenu = new QMenu(bar);
    markerMenu->setObjectName(QStringLiteral("menuGoToMarkers"));
    // The limit of 20 is fixed here and does not follow CommandMap::MarkerCount, which bounds the
    // Navigator menu.
    for (int i = 1; i <= 20; ++i)
        markerMenu->addAction(c.marker(i));
    markers->setMenu(markerMenu);
    markers->setVisible(false);
    bar->addAction(markers);
    addButtons(bar, c, {{Cmd::ViewTooltips, false}, {Cmd::RandomQuote}, {Cmd::SwitchView}});
    // Names the button widget, not the action, so it can be looked up or styled by that name.
    if (QWidget* view = bar->widgetForAction(c.action(Cmd::SwitchView)))
        view->setObjectName(QStringLiteral("ViewButton"));
}

// The links are separate actions owned by the bar, each forwarding to a command. That lets them
// carry the given captions without altering the text the same commands show in the Help menu.
void buildHelpLinkToolbar(QToolBar* bar, CommandMap& c, const QString& webCaption,
                          const QString& mailCaption)
{
    bar->setObjectName(QStringLiteral("TBToolbar4"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addSeparator();
    QAction* web = bar->addAction(webCaption, c.action(Cmd::WebSite), &QAction::trigger);
    web->setObjectName(QStringLiteral("linkWebSite"));
    QAction* mail = bar->addAction(mailCaption, c.action(Cmd::SupportEmail), &QAction::trigger);
    mail->setObjectName(QStringLiteral("linkSupportEmail"));
    bar->addSeparator();
    QAction* help = bar->addAction(QCoreApplication::translate("MenuBuilder", "Help"),
                                   c.action(Cmd::GettingStarted), &QAction::trigger);
    help->setObjectName(QStringLiteral("linkHelp"));
    bar->addSeparator();
}

// For 45 names the pages hold 19, 20 and 6; 19 names fill exactly one page, and a 20th starts a
// second. The loop body runs before its test, so an empty list still yields one empty page.
std::vector<QStringList> reopenPages(const QStringList& names)
{
    std::vector<QStringList> pages;
    qsizetype pos = 0;
    qsizetype pageSize = 19;
    do {
        pages.push_back(names.mid(pos, pageSize));
        pos += pageSize;
        pageSize = 20;
    } while (pos < names.size());
    return pages;
}

// May be called again on the same menu, as the old content is removed first. With no names the
// menu still gets its Open entry and the separator.
void fillDatabaseMenu(QMenu* menu, QAction* openAction, const QStringList& names,
                      const std::function<bool(const QString&)>& isOpen,
                      const std::function<void(const QString&)>& choose)
{
    // clear() leaves the nested "More..." menus alive; they go first.
    for (QMenu* nested : menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        nested->deleteLater();
    menu->clear();
    QAction* open =
        menu->addAction(openAction->icon(),
                        QCoreApplication::translate("MenuBuilder", "Open an Existing Database"));
    QObject::connect(open, &QAction::triggered, openAction, &QAction::trigger);
    menu->addSeparator();
    QMenu* page = menu;
    const std::vector<QStringList> pages = reopenPages(names);
    // Page 0 goes into the menu itself. Each later page becomes a submenu of the one before it, so
    // 45 names give menuMore1 inside the menu and menuMore2 inside menuMore1.
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (p > 0) {
            page->addSeparator();
            page = page->addMenu(QCoreApplication::translate("MenuBuilder", "More..."));
            page->setObjectName(QStringLiteral("menuMore%1").arg(p));
        }
        for (const QString& name : pages[p]) {
            QAction* a = page->addAction(name);
            a->setCheckable(true);
            // isOpen is asked once per name during the fill, so the mark reflects that moment
            // until the menu is filled again.
            a->setChecked(isOpen(name));
            // choose and name are captured by value because the click comes long after this call
            // has returned and its reference arguments may be gone.
            QObject::connect(a, &QAction::triggered, menu, [choose, name] { choose(name); });
        }
    }
}

} // namespace MenuBuilder
