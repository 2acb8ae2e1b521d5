#include "DatabaseLock.h"

#include <QDir>
#include <QSysInfo>

namespace
{

QString describeHolder(const QLockFile& file)
{
    qint64 pid = 0;
    QString host, app;
    if (!file.getLockInfo(&pid, &host, &app))
        return QStringLiteral("another program");
    QString who = app.isEmpty() ? QStringLiteral("another program") : app;
    if (pid > 0)
        who += QStringLiteral(" (process %1").arg(pid) +
               (host.isEmpty() || host == QSysInfo::machineHostName()
                    ? QString()
                    : QStringLiteral(" on ") + host) +
               QLatin1Char(')');
    return who;
}

} // namespace

DatabaseLock::Outcome DatabaseLock::lock(const QString& dbDir)
{
    m_file.reset();
    m_holder.clear();
    auto file = std::make_unique<QLockFile>(QDir(dbDir).filePath(QString::fromLatin1(FileName)));
    // Only a lock whose program is gone is stale, however old it is.
    file->setStaleLockTime(0);
    if (file->tryLock(0)) {
        m_file = std::move(file);
        return Outcome::Locked;
    }
    if (file->error() == QLockFile::LockFailedError) {
        m_holder = describeHolder(*file);
        return Outcome::InUse;
    }
    return Outcome::NotPossible;
}

bool IsDatabaseSideEntry(const QString& name)
{
    return name == QLatin1String(DatabaseLock::FileName) ||
           name.startsWith(
               QLatin1String(DatabaseLock::FileName)) || // QLockFile's own temporary names
           name == QLatin1String("backups") ||
           name.contains(QLatin1String(".unread-"));
}
