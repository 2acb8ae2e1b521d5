#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class SettingsStore;

// Where a dialog keeps its position and size: the integers "Top", "Left",
// "Width" and "Height" of its own settings subkey.
struct WindowPlace {
    std::function<std::optional<int>(const QString& name)> read;
    std::function<void(const QString& name, int value)> write;

    // Each value only when present; nothing for a maximized window. A place
    // on a screen that has gone is brought onto one that is there.
    void restore(QWidget* window) const;
    void remember(const QWidget* window) const;

    // The place kept under `subkey` of the program's settings; one that
    // neither reads nor writes without them.
    static WindowPlace inSettings(SettingsStore* store, const QString& subkey);
};

// `place` brought wholly onto the nearest of `screens` (their available
// areas): the screen it overlaps most, or when it overlaps none the one
// closest to it. It keeps its size when that fits and is shrunk to the
// screen otherwise. Unchanged when there is no screen at all.
QRect FitOnScreens(const QRect& place, const QList<QRect>& screens);

// The available areas of the screens attached now.
QList<QRect> AvailableScreenAreas();
