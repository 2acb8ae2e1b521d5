#include "WindowPlace.h"

#include <QWidget>

void WindowPlace::restore(QWidget* window) const
{
    if (!read || window->isMaximized())
        return;
    QRect g = window->geometry();
    if (auto v = read(QStringLiteral("Top")))
        g.moveTop(*v);
    if (auto v = read(QStringLiteral("Left")))
        g.moveLeft(*v);
    if (auto v = read(QStringLiteral("Width")))
        g.setWidth(std::max(*v, window->minimumWidth()));
    if (auto v = read(QStringLiteral("Height")))
        g.setHeight(std::max(*v, window->minimumHeight()));
    window->setGeometry(g);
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
