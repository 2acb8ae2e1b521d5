/*
 * Passes addresses to the desktop's handler and starts detached programs, unless the shared
 * capturing flag is on, when each request is recorded instead. The records outlast turning
 * capturing off and are emptied by reset.
 */
#include "Launch.h"

#include "session/Utilities.h"

#include <QDesktopServices>
#include <QProcess>

namespace
{
bool capturing = false;
QList<QUrl> opened;
QList<LaunchSeam::Started> started;
} // namespace

void OpenUrlOrMail(const QString& text)
{
    const std::optional<QUrl> url = UrlToOpen(text);
    if (!url)
        return;
    if (capturing) {
        opened.append(*url);
        return;
    }
    QDesktopServices::openUrl(*url);
}

bool RunProgram(const QString& path, const QString& parameters)
{
    if (path.isEmpty())
        return false;
    // Parameters such as -a "b c" become two arguments, -a and b c.
    const QStringList arguments = QProcess::splitCommand(parameters);
    if (capturing) {
        started.append({path, arguments});
        return true;
    }
    return QProcess::startDetached(path, arguments);
}

namespace LaunchSeam
{
void setCapturing(bool on)
{
    capturing = on;
}
const QList<QUrl>& openedUrls()
{
    return opened;
}
const QList<Started>& startedPrograms()
{
    return started;
}
void reset()
{
    capturing = false;
    opened.clear();
    started.clear();
}
} // namespace LaunchSeam
