#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// Hands a web or e-mail address to the system's default handler, once.
// Texts that are neither (see UrlToOpen) are ignored, as are failures.
void OpenUrlOrMail(const QString& text);

// Starts a program with the parameters as its arguments (split as a command
// line would be, quotes grouping), without a shell. False when it could not
// be started.
bool RunProgram(const QString& path, const QString& parameters = QString());

// Test seam: while capturing, nothing is opened or started; the requests are
// recorded instead. Production code never calls it.
namespace LaunchSeam
{
struct Started {
    QString program;
    QStringList arguments;
};
void setCapturing(bool on);
const QList<QUrl>& openedUrls();
const QList<Started>& startedPrograms();
// Clears both records and stops capturing.
void reset();
} // namespace LaunchSeam
