// pithbook-cli backup and restore: the program's backups, made and put back
// from the command line under the same rules and the database's lock.

#include "CliCommands.h"
#include "CommandLine.h"

#include "storage/Backups.h"
#include "storage/DatabaseDir.h"

#include <QFileInfo>

namespace
{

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
    DatabaseTransaction change(dbDir); // holds the lock until the command ends
    if (Refused(change.begin(), change, err))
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
    DatabaseTransaction change(dbDir); // holds the lock until the command ends
    if (Refused(change.begin(), change, err))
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
