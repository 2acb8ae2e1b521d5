#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Where a dialog keeps its position and size: the integers "Top", "Left",
// "Width" and "Height" of its own settings subkey.
struct WindowPlace {
    std::function<std::optional<int>(const QString& name)> read;
    std::function<void(const QString& name, int value)> write;

    // Each value only when present; nothing for a maximized window.
    void restore(QWidget* window) const;
    void remember(const QWidget* window) const;
};
