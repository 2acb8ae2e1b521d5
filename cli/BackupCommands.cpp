// pithbook-cli backup and restore: the program's backups, made and put back
// from the command line under the same rules and the database's lock.

#include "CliCommands.h"
#include "CommandLine.h"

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

// --keep, or the default; 0 (told on `err`) when it is no number of 1 or more.
int keptBackups(const QString& command, const ParsedArgs& args, QTextStream& err)
{
    if (!args.has("--keep"))
        return Backups::DefaultKept;
    bool ok = false;
    const int keep = args.value("--keep").trimmed().toInt(&ok);
    if (ok && keep >= 1)
        return keep;
    UsageError(command, QStringLiteral("--keep takes a number of 1 or more"), err);
    return 0;
}

} // namespace

int BackupCommand(const ParsedArgs& args, QTextStream& out, QTextStream& err)
{
    const int keep = keptBackups(QStringLiteral("backup"), args, err);
    if (keep == 0)
        return 2;
    const QString& dbDir = args.positionals[0];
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

int RestoreCommand(const ParsedArgs& args, QTextStream& out, QTextStream& err)
{
    const int keep = keptBackups(QStringLiteral("restore"), args, err);
    if (keep == 0)
        return 2;
    const QString& dbDir = args.positionals[0];
    const QString& name = args.positionals[1];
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
