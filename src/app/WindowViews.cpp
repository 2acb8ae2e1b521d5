// The window's two views (the side panel beside the quote area, or above
// it in the small view), each with its own size and place, and the menu
// bar's corner fitted to the window's width.

#include "DesktopSnap.h"
#include "WindowFrame.h"
#include "session/Settings.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QSplitter>

#include <algorithm>

void WindowFrame::switchView(PithbookSettings& s)
{
    // The size is the client area's, the place the frame's: move() places
    // the frame, and a place taken from the client area would walk the window
    // down by its title bar at every switch.
    const QSize client = m_window->size();
    const QPoint place = m_window->pos();
    if (s.ViewButtontag == 1) {
        s.LastVClientWidth = client.width();
        s.LastVClientHeight = client.height();
        s.LastVstHeight = sidePanel->height();
        s.LastVX = place.x();
        s.LastVY = place.y();
        s.ViewButtontag = 0;
    } else {
        s.LastHClientWidth = client.width();
        s.LastHClientHeight = client.height();
        s.LastVstWidth = sidePanel->width();
        s.LastHX = place.x();
        s.LastHY = place.y();
        s.ViewButtontag = 1;
    }
    applyView(s);
}

void WindowFrame::applyView(const PithbookSettings& s)
{
    const bool vertical = s.ViewButtontag == 1;
    m_window->setUpdatesEnabled(false);
    QAction* button = m_commands.action(Cmd::SwitchView);
    const QString caption =
        vertical ? QCoreApplication::translate("TMain", "Switch to Horizontal Normal View")
                 : QCoreApplication::translate("TMain", "Switch to Vertical Small View");
    button->setText(caption);
    button->setToolTip(caption);
    button->setStatusTip(caption);

    const bool maximized = m_window->isMaximized();
    const QSize client = vertical ? QSize(s.LastVClientWidth, s.LastVClientHeight)
                                  : QSize(s.LastHClientWidth, s.LastHClientHeight);
    if (!maximized && client.width() > 0 && client.height() > 0)
        m_window->resize(client);
    splitter1->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    // The side panel: a quarter of the height at most above the list, a
    // third of the width at most beside it; half or a third when it had no size.
    const int total = vertical ? splitter1->height() : splitter1->width();
    const int limit = vertical ? total / 4 : total / 3;
    int side = vertical ? s.LastVstHeight : s.LastVstWidth;
    if (side <= 2)
        side = vertical ? total / 2 : total / 3;
    else if (side > limit)
        side = limit;
    splitter1->setSizes({side, std::max(0, total - side - splitter1->handleWidth())});
    const QPoint place = vertical ? QPoint(s.LastVX, s.LastVY) : QPoint(s.LastHX, s.LastHY);
    if (!maximized)
        m_window->move(place);
    m_window->setUpdatesEnabled(true);
    SnapToDesktop(m_window, s);
}

void WindowFrame::applyFirstView(const PithbookSettings& s)
{
    if (s.ViewButtontag == 1) {
        applyView(s);
        return;
    }
    const int side = s.LastVstWidth > 0 ? s.LastVstWidth : 232;
    const int total = splitter1->width();
    if (total > side + splitter1->handleWidth())
        splitter1->setSizes({side, total - side - splitter1->handleWidth()});
}

// The menus come first: when the window is too narrow for them and the help
// links beside them, the small picture goes, then the links.
void WindowFrame::fitMenuBarCorner()
{
    if (!menuCorner)
        return;
    QMenuBar* bar = m_window->menuBar();
    menuCorner->show();
    menuImage->show();
    const int menus = bar->sizeHint().width() - menuCorner->sizeHint().width();
    if (menus + menuCorner->sizeHint().width() <= bar->width())
        return;
    menuImage->hide();
    if (menus + menuCorner->sizeHint().width() > bar->width())
        menuCorner->hide();
}
