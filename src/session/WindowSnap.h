#pragma once

#include <QPoint>
#include <QRect>

// Snapping a window to the edges of the desktop's work area, and keeping it
// inside that area.
struct WindowSnapRules {
    bool snap = true;        // "SnapToDesk"
    int threshold = 8;       // "SnapThreshold", pixels
    bool keepInside = false; // "KeepInsideDesktop"
};

// Where a window whose frame is `frame` goes on the work area `area`: an edge
// within `threshold` pixels of the area's matching edge (either side of it)
// lands on it; with keepInside the frame is then moved back inside the area,
// its left and top edges winning when it is larger than the area.
QPoint SnappedPosition(const QRect& frame, const QRect& area, const WindowSnapRules& rules);
