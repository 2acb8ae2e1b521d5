/*
 * Stores a window's geometry as four numbers and brings it back onto a screen that exists now.
 * remember() writes the numbers through a function, restore() reads them through another, and
 * inSettings() binds both to a subkey of the settings. Between reading and applying,
 * FitOnScreens() shrinks and shifts the rectangle, as screens may have changed since.
 */
#include "WindowPlace.h"

#include "session/Settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace
{

// Squared distance from a point to the nearest point of a rectangle.
qint64 distanceSquared(const QPoint& p, const QRect& r)
{
    // Zero between the edges. With a screen from 0 to 1919, x = 2000 gives 81, and 6561 when
    // squared.
    const qint64 dx = p.x() < r.left()    ? r.left() - p.x()
                      : p.x() > r.right() ? p.x() - r.right()
                                          : 0;
    const qint64 dy = p.y() < r.top()      ? r.top() - p.y()
                      : p.y() > r.bottom() ? p.y() - r.bottom()
                                           : 0;
    return dx * dx + dy * dy;
}

} // namespace

QRect FitOnScreens(const QRect& place, const QList<QRect>& screens)
{
    const QRect* best = nullptr;
    qint64 bestOverlap = 0;
    for (const QRect& s : screens) {
        const QRect common = s.intersected(place);
        const qint64 overlap = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        // Strictly greater, so the earlier screen wins a tie and one without overlap is never
        // chosen here.
        if (overlap > bestOverlap) {
            bestOverlap = overlap;
            best = &s;
        }
    }
    if (!best) {
        // The place lies off every screen: take the one nearest to its centre.
        qint64 nearest = std::numeric_limits<qint64>::max();
        for (const QRect& s : screens) {
            if (s.isEmpty())
                continue;
            if (const qint64 d = distanceSquared(place.center(), s); d < nearest) {
                nearest = d;
                best = &s;
            }
        }
    }
    if (!best)
        return place;
    const QRect& screen = *best;
    // The size is cut before the position is clamped; a window wider than the screen would put the
    // upper bound below the lower, which std::clamp does not allow.
    QRect fitted(place.topLeft(), place.size().boundedTo(screen.size()));
    // On a screen 1920 wide starting at 0, a window 800 wide stored at 1800 moves to 1120.
    fitted.moveLeft(
        std::clamp(fitted.left(), screen.left(), screen.left() + screen.width() - fitted.width()));
    fitted.moveTop(
        std::clamp(fitted.top(), screen.top(), screen.top() + screen.height() - fitted.height()));
    return fitted;
}

QList<QRect> AvailableScreenAreas()
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return areas;
}

void WindowPlace::restore(QWidget* window) const
{
    // Does nothing without a reader, and leaves a maximized window as it is.
    if (!read || window->isMaximized())
        return;
    const auto top = read(QStringLiteral("Top"));
    const auto left = read(QStringLiteral("Left"));
    const auto width = read(QStringLiteral("Width"));
    const auto height = read(QStringLiteral("Height"));
    // Untouched when nothing was stored, so the window is centred as usual.
    if (!width && !height && !top && !left)
        return;
    QRect place = window->geometry();
    // A missing value is filled from the window's present one, and a stored size below the minimum
    // is raised to it.
    if (width || height)
        place.setSize(QSize(std::max(width.value_or(window->width()), window->minimumWidth()),
                            std::max(height.value_or(window->height()), window->minimumHeight())));
    if (top || left)
        place.moveTopLeft(QPoint(left.value_or(window->x()), top.value_or(window->y())));
    const QRect fitted = FitOnScreens(place, AvailableScreenAreas());
    // The place is the one remember() took: the inside of the frame.
    if (top || left)
        window->setGeometry(fitted);
    else
        window->resize(fitted.size());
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

WindowPlace WindowPlace::inSettings(SettingsStore* store, const QString& subkey)
{
    WindowPlace place;
    // Without a store both functions stay empty, and restore() and remember() do nothing.
    if (!store)
        return place;
    // The store is captured as a pointer, so it must outlive the place; the subkey is copied.
    place.read = [store, subkey](const QString& name) { return store->readSubkeyInt(subkey, name); };
    place.write = [store, subkey](const QString& name, int value) {
        store->writeSubkeyInt(subkey, name, value);
    };
    return place;
}
