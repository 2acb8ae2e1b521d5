#pragma once

#include <functional>

class QWidget;
struct PithbookSettings;

// Moves a window onto the nearby edges of the desktop and inside it, as the
// settings say (nothing for a hidden, maximized or full-screen window).
void SnapToDesktop(QWidget* window, const PithbookSettings& settings);
// Calls `snap` after each move of `window` the window manager reports (the
// snap's own move is not reported again).
void FollowDesktopSnap(QWidget* window, std::function<void()> snap);
