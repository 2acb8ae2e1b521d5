/*
 * Works out where a window belongs beside the edges of its screen's available area and moves it
 * there, and lets a caller have this repeated through an event filter that reacts to the window's
 * moves.
 */
#include "DesktopSnap.h"

#include "SettingsDialog.h"
#include "session/Settings.h"
#include "session/WindowSnap.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace
{

// Snaps the window after each move the window manager reports.
class DesktopSnapper : public QObject
{
public:
    DesktopSnapper(QWidget* window, std::function<void()> snap)
        : QObject(window), m_window(window), m_snap(std::move(snap))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Move && !m_moving) {
            m_moving = true; // the snap's own move comes back here
            m_snap();
            m_moving = false;
        }
        // The move is only watched; false passes it on to the window.
        return false;
    }

private:
    QWidget* m_window;
    std::function<void()> m_snap;
    bool m_moving = false;
};

} // namespace

void SnapToDesktop(QWidget* window, const PithbookSettings& settings)
{
    if (!window->isVisible() || window->isMaximized() || window->isFullScreen() || !window->screen())
        return;
    const PithbookSettings& s = settings;
    // frameGeometry() and move() both count the window's frame, so the two positions can be
    // compared directly.
    const QRect frame = window->frameGeometry();
    const QPoint place = SnappedPosition(
        frame, window->screen()->availableGeometry(),
        WindowSnapRules{s.SnapToDesk, SettingsPage::ClampSnapThreshold(s.SnapThreshold),
                        s.KeepInsideDesktop});
    if (place != frame.topLeft())
        window->move(place);
}

void FollowDesktopSnap(QWidget* window, std::function<void()> snap)
{
    // The window is its parent and deletes it, so no pointer is kept.
    new DesktopSnapper(window, std::move(snap));
}
