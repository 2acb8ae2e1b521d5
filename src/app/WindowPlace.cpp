/*
 * Puts a window back to a stored place and size and writes the present ones out again, through two
 * callbacks its owner supplies; a callback left empty turns its half off.
 */
#include "WindowPlace.h"

#include <QWidget>

void WindowPlace::restore(QWidget* window) const
{
    if (!read || window->isMaximized())
        return;
    const auto top = read(QStringLiteral("Top"));
    const auto left = read(QStringLiteral("Left"));
    // A missing size keeps the window's present one; a stored width of 200 under a minimum of 265
    // becomes 265.
    const auto width = read(QStringLiteral("Width"));
    const auto height = read(QStringLiteral("Height"));
    // Untouched when nothing was stored, so the window is centred as usual.
    if (width || height)
        window->resize(std::max(width.value_or(window->width()), window->minimumWidth()),
                       std::max(height.value_or(window->height()), window->minimumHeight()));
    if (top || left)
        window->move(left.value_or(window->x()), top.value_or(window->y()));
}

void WindowPlace::remember(const QWidget* window) const
{
    if (!write)
        return;
    const QRect g = window->geometry();
    write(QStringLiteral("Top"), g.top());
    write(QStringLiteral("Left"), g.left());
    write(QStringLiteral("Width"), g.width());
    write(QStringLiteral("Height"), g.height());
}
