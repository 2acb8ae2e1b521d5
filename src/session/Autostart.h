#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Starting Pithbook when the user logs in. On Windows the value
// "Ovix Pithbook v2" of the current user's Run key; elsewhere the XDG
// autostart entry $XDG_CONFIG_HOME/autostart/pithbook.desktop.
namespace Autostart
{

inline constexpr char RunValueName[] = "Ovix Pithbook v2";

// The autostart desktop file (not used on Windows).
QString desktopFilePath();

// The program file that is started: this program's absolute path.
QString programPath();

// The desktop entry that starts `program` with `arguments`.
QByteArray desktopEntry(const QString& program, const QStringList& arguments = {});

// `program` as one argument of a desktop entry's Exec key: always in double
// quotes with the quoting and string escapes the desktop entry format asks for.
QString execArgument(const QString& program);

bool isEnabled();

// Writes the entry (enabled) or removes it (not enabled; no entry is fine).
// On failure returns false and sets `error` to a plain reason.
bool setEnabled(bool enabled, const QString& program, const QStringList& arguments = {},
                QString* error = nullptr);

} // namespace Autostart
