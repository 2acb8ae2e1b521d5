/*
 * Registers or unregisters a program to be started at login, through one registry value on Windows
 * and one desktop file elsewhere. No state is kept here: isEnabled asks the registry or the file
 * system afresh each time, and setEnabled changes the same place. Outside Windows the text written
 * passes from execArgument, one argument at a time, through desktopEntry to an atomic file write.
 */
#include "Autostart.h"

#include "storage/DatabaseFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace Autostart
{

namespace
{

#ifdef Q_OS_WIN
constexpr char RunKey[] = "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
#endif

} // namespace

QString desktopFilePath()
{
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // An empty answer would otherwise give the path "/autostart/pithbook.desktop" at the root of
    // the file system.
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/pithbook.desktop");
}

QString programPath()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath();
}

// Two passes whose order matters, as the second must also double the backslashes the first one
// adds. A '$' becomes \$ and then \\$; a single backslash becomes two and then four; "50%" ends as
// "50%%". An empty argument still gives a pair of quotes, so it keeps its place.
QString execArgument(const QString& program)
{
    // First the quoting of an Exec argument, then the escapes of a string
    // value, which are undone before the quoting is read; '%' starts a field
    // code unless doubled.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted += u'"';

    QString value;
    for (const QChar c : quoted) {
        if (c == u'\\')
            value += QStringLiteral("\\\\");
        else if (c == u'\n')
            value += QStringLiteral("\\n");
        else if (c == u'\r')
            value += QStringLiteral("\\r");
        else if (c == u'\t')
            value += QStringLiteral("\\t");
        else if (c == u'%')
            value += QStringLiteral("%%");
        else
            value += c;
    }
    return value;
}

QByteArray desktopEntry(const QString& program, const QStringList& arguments)
{
    QString exec = execArgument(program);
    for (const QString& a : arguments)
        exec += QLatin1Char(' ') + execArgument(a);
    // The text put in by arg is not searched for markers again, so a "%1" or "%%" within exec
    // stays as it is.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Pithbook\n"
                                        "Exec=%1\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(exec);
    return text.toUtf8();
}

bool isEnabled()
{
#ifdef Q_OS_WIN
    // Only the presence of the value counts; the command it holds is not compared with this
    // program.
    return QSettings(QString::fromLatin1(RunKey), QSettings::NativeFormat)
        .contains(QString::fromLatin1(RunValueName));
#else
    return QFileInfo(desktopFilePath()).isFile();
#endif
}

bool setEnabled(bool enabled, const QString& program, const QStringList& arguments,
                QString* error)
{
#ifdef Q_OS_WIN
    QSettings run(QString::fromLatin1(RunKey), QSettings::NativeFormat);
    const QString name = QString::fromLatin1(RunValueName);
    if (enabled)
    {
        // The quotes keep a path with spaces together as one argument.
        QString command = QLatin1Char('"') + QDir::toNativeSeparators(program) + QLatin1Char('"');
        for (const QString& a : arguments)
            command += QStringLiteral(" \"") + QDir::toNativeSeparators(a) + QLatin1Char('"');
        run.setValue(name, command);
    }
    else
        run.remove(name);
    // QSettings may hold a change back, so it is written out here before status() is asked whether
    // that worked.
    run.sync();
    if (run.status() != QSettings::NoError) {
        if (error)
            *error = QCoreApplication::translate("Autostart",
                                                 "the Run key of the registry cannot be changed");
        return false;
    }
    return true;
#else
    const QString path = desktopFilePath();
    if (enabled) {
        const QString dir = QFileInfo(path).absolutePath();
        // mkpath also succeeds when the folder is already there.
        if (!QDir().mkpath(dir)) {
            if (error)
                *error =
                    QCoreApplication::translate("Autostart", "the folder \"%1\" cannot be created")
                        .arg(QDir::toNativeSeparators(dir));
            return false;
        }
        QString reason;
        if (!WriteFileAtomically(path, desktopEntry(program, arguments), &reason)) {
            if (error)
                *error = QCoreApplication::translate("Autostart", "\"%1\" cannot be written (%2)")
                             .arg(QDir::toNativeSeparators(path), reason);
            return false;
        }
        return true;
    }
    // exists() follows a symbolic link and is false when its target is gone; the second test lets
    // such a dangling link be removed too.
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    QFile file(path);
    if (!file.remove()) {
        if (error)
            *error = QCoreApplication::translate("Autostart", "\"%1\" cannot be removed (%2)")
                         .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
#endif
}

} // namespace Autostart
