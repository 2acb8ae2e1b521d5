/*
 * Merges into one database either a second one or the conflict copies found beside its own files.
 * The target is read whole into a transaction, each source is merged into that in memory, and one
 * commit at the end stores the result if anything changed. A source that cannot be read whole ends
 * the command before the commit, even when earlier ones were already merged. Conflict copies are
 * moved away only after that, so a failed commit leaves them where they were.
 */
#include "CliCommands.h"
#include "CommandLine.h"
#include "storage/ConflictCopies.h"
#include "storage/DatabaseMerge.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace
{

// Reads a copy of the database; false, and why on `err`, when it is not read whole.
bool readCopy(const QString& dir, const QString& named, Database& db, QTextStream& err)
{
    const DatabaseLoadReport read = ReadDatabaseFiles(dir, db);
    if (!read.anyUnreadable() && !read.anyDamaged())
        return true;
    err << "pithbook-cli: " << named
        << " has unreadable or damaged files (see pithbook-cli check); nothing was written\n";
    return false;
}

} // namespace

int MergeCommand(const ParsedArgs& args, QTextStream& out, QTextStream& err)
{
    const QString command = QStringLiteral("merge");
    const QString& dbDir = args.positionals[0];
    const bool conflictCopies = args.positionals.size() < 2;
    const QString otherDir = conflictCopies ? QString() : args.positionals[1];
    if (!conflictCopies) {
        if (!QFileInfo(otherDir).isDir() || !IsDatabaseDir(otherDir))
            return UsageError(command,
                              QStringLiteral("%1 is not a Pithbook database").arg(otherDir), err);
        // Canonical paths have symbolic links and ".." resolved, so two spellings of one directory
        // compare equal.
        if (QFileInfo(otherDir).canonicalFilePath() == QFileInfo(dbDir).canonicalFilePath())
            return UsageError(command, QStringLiteral("a database is not merged with itself"), err);
    }
    DatabaseTransaction change(dbDir);
    if (Refused(change.begin(), change, err) ||
        Refused(change.read(DatabaseTransaction::Reading::Everything), change, err))
        return 1;

    DatabaseMerge::Report report;
    // Each source is merged into the result of those before it, and the counts add up in one
    // report.
    const auto take = [&](const Database& other) {
        report += DatabaseMerge::Merge(change.db(), other);
    };
    std::vector<ConflictCopies::Copy> copies;
    if (conflictCopies) {
        // Each conflict copy is a whole database with the files it lacks
        // taken from this one.
        copies = ConflictCopies::Find(dbDir);
        if (copies.empty()) {
            out << "No conflict copies beside the files of " << dbDir << "\n";
            return 0;
        }
        for (const ConflictCopies::Copy& c : copies) {
            // The scratch directory is deleted at the end of each pass, so the assembled copy has
            // to be read into `other` within it.
            QTemporaryDir scratch;
            QString why;
            Database other;
            if (!scratch.isValid() || !ConflictCopies::Assemble(dbDir, c, scratch.path(), &why)) {
                err << "pithbook-cli: cannot read the conflict copy " << c.tag << ": " << why
                    << "; nothing was written\n";
                return 1;
            }
            if (!readCopy(scratch.path(), QStringLiteral("the conflict copy") + c.tag, other, err))
                return 1;
            take(other);
        }
    } else {
        Database other;
        if (!readCopy(otherDir, otherDir, other, err))
            return 1;
        take(other);
    }
    // With nothing changed the commit is skipped, yet the run goes on: copies that brought nothing
    // new are still shelved below.
    if (report.changed() && !CommitWithBackup(change, "the merge", err))
        return 1;
    out << report.summary() << "\n";
    if (!copies.empty()) {
        QString why;
        const QString shelf = ConflictCopies::Shelve(dbDir, copies, &why);
        // The merge is already stored at this point, so a failure to move the copies is a warning
        // and the status stays 0.
        if (shelf.isEmpty()) { // taken in again next time, which changes nothing
            err << "pithbook-cli: warning: the conflict copies were taken in, but " << why << "\n";
            return 0;
        }
        out << "The conflict copies were moved into " << Backups::BackupsDir(dbDir) << "/" << shelf
            << "\n";
    }
    return 0;
}
