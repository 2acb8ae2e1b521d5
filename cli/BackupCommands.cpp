// pithbook-cli backup and restore: the program's backups, made and put back
// from the command line under the same rules and the database's lock.

#include "CliCommands.h"

#include "storage/Backups.h"
#include "storage/DatabaseDir.h"
#include "storage/DatabaseLock.h"

#include <QFileInfo>

namespace
{

// The database must be there and not open in another program; the lock is
// held until the command ends.
bool prepare(const QString& dbDir, DatabaseLock& lock, QTextStream& err)
{
    if (!QFileInfo(dbDir).isDir()) {
        err << "pithbook-cli: " << dbDir << ": no such directory\n";
        return false;
    }
    if (!IsDatabaseDir(dbDir)) {
        err << "pithbook-cli: " << dbDir << " is not a Pithbook database\n";
        return false;
    }
    return TakeLock(dbDir, lock, err);
}

} // namespace

int BackupCommand(const QString& dbDir, int keep, QTextStream& out, QTextStream& err)
{
    DatabaseLock lock;
    if (!prepare(dbDir, lock, err))
        return 1;
    const Backups::Result r = Backups::MakeBackup(dbDir, keep, QDateTime::currentDateTime());
    if (!r.ok) {
        err << "pithbook-cli: no backup was made: " << r.error << "\n";
        return 1;
    }
    out << "Backup " << r.name << " made in " << Backups::BackupsDir(dbDir) << "\n";
    return 0;
}

int RestoreCommand(const QString& dbDir, const QString& name, int keep, QTextStream& out,
                   QTextStream& err)
{
    DatabaseLock lock;
    if (!prepare(dbDir, lock, err))
        return 1;
    const Backups::Result r = Backups::Restore(dbDir, name, keep, QDateTime::currentDateTime());
    if (!r.ok) {
        err << "pithbook-cli: nothing was restored: " << r.error << "\n";
        return 1;
    }
    out << "Restored " << name << " in " << dbDir;
    if (!r.name.isEmpty())
        out << "; the files it replaced are in backup " << r.name;
    out << "\n";
    return 0;
}
