#include "DatabaseLock.h"

#include "DatabaseCommit.h"

#include <QDir>
#include <QCoreApplication>

DatabaseLock::Outcome DatabaseLock::lock(const QString& dbDir)
{
    const QString program = QCoreApplication::applicationName().isEmpty()
                                ? QStringLiteral("another program")
                                : QCoreApplication::applicationName();
    switch (m_lock.lock(QDir(dbDir).filePath(QString::fromLatin1(FileName)), program)) {
    case FileLock::Outcome::Locked:
        // The only writer now: a write cut short before is completed or undone.
        DatabaseCommit::Recover(dbDir);
        return Outcome::Locked;
    case FileLock::Outcome::InUse:
        return Outcome::InUse;
    case FileLock::Outcome::ReadOnly:
        return Outcome::NotPossible;
    case FileLock::Outcome::Failed:
        break;
    }
    return Outcome::Failed;
}

bool IsDatabaseSideEntry(const QString& name)
{
    return name == QLatin1String(DatabaseLock::FileName) ||
           name.startsWith(
               QLatin1String(DatabaseLock::FileName)) || // QLockFile's own temporary names
           name == QLatin1String("backups") ||
           // a save of several files on its way (DatabaseCommit)
           name == QLatin1String(DatabaseCommit::RecordName) ||
           name.endsWith(QLatin1String(".pbd.new"), Qt::CaseInsensitive) ||
           name.contains(QLatin1String(".unread-"));
}
