#pragma once

#include "ui/Commands.h"

#include <QStringList>

#include <functional>
#include <vector>

class QMenu;
class QMenuBar;
class QToolBar;

// The menu bar and the toolbars of the main window, laid out from the command
// table. Entries that exist but are not shown are created hidden; their keys
// still work because their actions also live on the main window.
namespace MenuBuilder
{

// The menus in order; returns them by their object names ("menuFile" ...).
void buildMenuBar(QMenuBar* bar, CommandMap& commands, QMenu** reopenMenu, QMenu** toolsMenu);
void buildMainToolbar(QToolBar* bar, CommandMap& commands, QMenu** openDropDown);
void buildSecondToolbar(QToolBar* bar, CommandMap& commands);
void buildHelpLinkToolbar(QToolBar* bar, CommandMap& commands, const QString& webCaption,
                          const QString& mailCaption);

// Splits a list of database names into the pages of the Reopen submenu: 19
// names on the first page, then 20 on each nested "More..." page.
std::vector<QStringList> reopenPages(const QStringList& names);

// Fills a Reopen-style menu: "Open an Existing Database", a separator, then one
// checkable entry per database (the open one checked), nested as above.
void fillDatabaseMenu(QMenu* menu, QAction* openAction, const QStringList& names,
                      const std::function<bool(const QString&)>& isOpen,
                      const std::function<void(const QString&)>& choose);

} // namespace MenuBuilder
