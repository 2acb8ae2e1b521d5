#include "CliCommands.h"
#include "CommandLine.h"
#include "storage/DatabaseMerge.h"

#include <QFileInfo>

int MergeCommand(const ParsedArgs& args, QTextStream& out, QTextStream& err)
{
    const QString command = QStringLiteral("merge");
    const QString& dbDir = args.positionals[0];
    const QString& otherDir = args.positionals[1];
    if (!QFileInfo(otherDir).isDir() || !IsDatabaseDir(otherDir))
        return UsageError(command, QStringLiteral("%1 is not a Pithbook database").arg(otherDir),
                          err);
    if (QFileInfo(otherDir).canonicalFilePath() == QFileInfo(dbDir).canonicalFilePath())
        return UsageError(command, QStringLiteral("a database is not merged with itself"), err);
    DatabaseTransaction change(dbDir);
    if (Refused(change.begin(), change, err) ||
        Refused(change.read(DatabaseTransaction::Reading::Everything), change, err))
        return 1;
    Database other;
    const DatabaseLoadReport read = ReadDatabaseFiles(otherDir, other);
    if (read.anyUnreadable() || read.anyDamaged()) {
        err << "pithbook-cli: the other copy has unreadable or damaged files (see pithbook-cli "
               "check "
            << otherDir << "); nothing was written\n";
        return 1;
    }
    const DatabaseMerge::Report report = DatabaseMerge::Merge(change.db(), other);
    if (report.changed()) {
        const Backups::Result backup = change.backUpFirst(Backups::DefaultKept);
        if (!backup.ok) {
            err << "pithbook-cli: cannot make a backup before the merge: " << backup.error
                << "; nothing was written\n";
            return 1;
        }
        const SaveResult saved = change.commitWhole();
        if (!saved.ok()) {
            err << "pithbook-cli: cannot write " << saved.path << ": " << saved.error
                << "; the database is as it was\n";
            return 1;
        }
    }
    out << report.summary() << "\n";
    return 0;
}
