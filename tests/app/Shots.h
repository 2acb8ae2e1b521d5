#pragma once

// Pictures of windows for a person to look at: saved only when the
// environment variable PITHBOOK_SHOT_DIR names a directory.

#include <QString>
#include <QWidget>

inline void saveShot(QWidget* window, const QString& name)
{
    const QString dir = qEnvironmentVariable("PITHBOOK_SHOT_DIR");
    if (!dir.isEmpty())
        window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
