/*
 * Suppresses tooltips in the whole program with an event filter on the application object that
 * swallows ToolTip events. The filter exists only while tooltips are off, so the pointer to it
 * doubles as the state.
 */
#include "TooltipSwitch.h"

#include <QCoreApplication>
#include <QEvent>

namespace
{
TooltipSwitch* g_filter = nullptr;
}

void TooltipSwitch::setEnabled(bool enabled)
{
    if (!enabled && !g_filter) {
        g_filter = new TooltipSwitch;
        g_filter->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(g_filter);
    } else if (enabled && g_filter) {
        delete g_filter; // removes itself from the application
        g_filter = nullptr;
    }
}

bool TooltipSwitch::isEnabled()
{
    return g_filter == nullptr;
}

bool TooltipSwitch::eventFilter(QObject*, QEvent* event)
{
    return event->type() == QEvent::ToolTip;
}
