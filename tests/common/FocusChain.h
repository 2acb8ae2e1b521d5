#pragma once

// The controls Tab reaches in a window, in order, from its first one: what a
// keyboard user walks through.

#include <QStringList>
#include <QWidget>

inline QStringList focusChain(QWidget* window, QWidget* first)
{
    QStringList names;
    QWidget* w = first;
    do {
        // A widget that hands its focus to another (the edit of an editable
        // combo box to the box) is not a stop of its own.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled() &&
            w != window && !w->focusProxy())
            names << w->objectName();
        w = w->nextInFocusChain();
    } while (w != first && names.size() < 200);
    return names;
}
