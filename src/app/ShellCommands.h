#pragma once

#include "ui/Commands.h"

class QMenu;
class QWidget;
class SettingsStore;

// Help topics, the maker's links, and About (shown over `window`).
void WireHelpCommands(CommandMap& commands, QWidget* window);
// The maker's other programs installed here, as entries of the Tools menu
// under a separator: those that list themselves under "Software\Ovix".
void AddMakersPrograms(QMenu* tools, const SettingsStore& store);
