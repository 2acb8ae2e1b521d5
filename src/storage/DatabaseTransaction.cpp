/*
 * Carries one change of a database directory through its steps: check and lock it, read what is
 * needed into m_db, back up the files if asked, then write. The caller runs the steps in order,
 * going on only after Begun::Ready; a refusal leaves its wording in m_problem. Both ways of
 * committing end in finish(), which settles what becomes of the backup.
 */
#include "DatabaseTransaction.h"

#include <QDateTime>
#include <QFileInfo>

#include <limits>

DatabaseTransaction::Begun DatabaseTransaction::begin(Expect expect)
{
    if (!QFileInfo(m_dir).isDir()) {
        m_problem = QStringLiteral("%1: no such directory").arg(m_dir);
        return Begun::NotADatabase;
    }
    if (expect == Expect::Database && !IsDatabaseDir(m_dir)) {
        m_problem = QStringLiteral("%1 is not a Pithbook database").arg(m_dir);
        return Begun::NotADatabase;
    }
    switch (m_lock.lock(m_dir)) {
    case DatabaseLock::Outcome::Locked:
    case DatabaseLock::Outcome::NotPossible: // the write will tell
        break;
    case DatabaseLock::Outcome::InUse:
        m_problem = QStringLiteral("the database is in use by %1").arg(m_lock.holder());
        return Begun::InUse;
    case DatabaseLock::Outcome::Failed:
        m_problem = m_lock.error();
        return Begun::LockFailed;
    }
    // Looked at after the locking, so that a writer who held the lock before has finished its
    // files by now. One of the three files is enough to refuse.
    if (expect == Expect::NewDatabase)
        for (DbFile f : {DbFile::Folders, DbFile::Quotes, DbFile::Authors})
            if (QFileInfo::exists(DatabaseFilePath(m_dir, f))) {
                m_problem = QStringLiteral("%1 already holds a database (%2)")
                                .arg(m_dir, QFileInfo(DatabaseFilePath(m_dir, f)).fileName());
                return Begun::AlreadyADatabase;
            }
    return Begun::Ready;
}

DatabaseTransaction::Begun DatabaseTransaction::read(Reading reading, const QuoteVisitor& visit,
                                                     bool damagedAllowed)
{
    switch (reading) {
    case Reading::Everything:
        m_report = ReadDatabaseFiles(m_dir, m_db);
        break;
    case Reading::FoldersAndAuthors:
        m_report = ReadFoldersAndAuthors(m_dir, m_db);
        break;
    case Reading::AllButQuotes:
        m_report = ReadDatabaseFilesButQuotes(m_dir, m_db, visit);
        break;
    case Reading::Nothing:
        return Begun::Ready;
    }
    // An unreadable file stops the change even with damagedAllowed, and is the one reported when
    // other files are damaged too.
    if (m_report.anyUnreadable() || (m_report.anyDamaged() && !damagedAllowed)) {
        m_problem =
            QStringLiteral("the database has unreadable or damaged files (see pithbook-cli check)");
        return m_report.anyUnreadable() ? Begun::Unreadable : Begun::Damaged;
    }
    return Begun::Ready;
}

Backups::Result DatabaseTransaction::backUpFirst(Backups::Limit keep)
{
    // The largest int as limit keeps this step from pruning: a change that then fails has cost no
    // older backup. The caller's limit waits in m_keep for finish().
    m_keep = keep;
    const Backups::Result r =
        Backups::MakeBackup(m_dir, std::numeric_limits<int>::max(), QDateTime::currentDateTime());
    // After a failed backup m_backup gains no name, and the caller decides from the result whether
    // to go on.
    if (r.ok)
        m_backup = r.name;
    return r;
}

SaveResult DatabaseTransaction::commitWhole()
{
    // Needs m_db complete: after Reading::FoldersAndAuthors it lacks the quotations on disk.
    return finish(WriteDatabaseFiles(m_dir, m_db));
}

SaveResult DatabaseTransaction::commit(const std::vector<DatabaseCommit::Change>& changes,
                                       const std::vector<DatabaseCommit::Patch>& patches)
{
    return finish(DatabaseCommit::Commit(m_dir, changes, patches));
}

SaveResult DatabaseTransaction::finish(const SaveResult& saved)
{
    if (!m_backup.isEmpty()) {
        if (saved.ok())
            Backups::PruneBackups(m_dir, m_keep, {m_backup});
        else
            Backups::DiscardBackup(m_dir, m_backup); // the database is as that backup holds it
        // Forgotten once settled, so that a second commit neither prunes for it nor discards it.
        m_backup.clear();
    }
    return saved;
}
