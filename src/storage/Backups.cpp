/*
 * Keeps time-stamped copies of the three database files in a folder inside the database directory,
 * and puts one back on request. MakeBackup and MakeBackupOf share one routine and differ in the
 * callback that fills the new directory, from disk or from memory. That directory gets its final
 * name only once it is filled, and old backups are pruned after that. Restore first backs up the
 * present state, then replaces the files in one commit, then prunes. Nothing is held in memory
 * between calls: names and file sizes on disk decide order and age.
 */
#include "Backups.h"

#include "DatabaseCommit.h"
#include "DatabaseDir.h"
#include "DatabaseFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace Backups
{

namespace
{

// Making, checking, sizing and restoring a backup all loop over this list. A kind added here also
// needs a case in emptyFile and in the switch of MakeBackupOf.
constexpr DbFile kFiles[] = {DbFile::Folders, DbFile::Quotes, DbFile::Authors};
// Yields 15 characters. IsBackupName's pattern and the left(15) and mid(16) calls in ListBackups
// depend on that shape.
constexpr char kStampFormat[] = "yyyyMMdd-HHmmss";
// A backup being made, or one a crash cut short: never listed, removed at the next pruning.
constexpr char kIncompletePrefix[] = ".incomplete-";

// Why the backups folder must not be used: it is a symbolic link (to a place
// outside the database). Empty when it may.
QString backupsFolderProblem(const QString& dbDir)
{
    // A folder that does not exist yet is no problem, so the first backup can go on to create it.
    const QString backups = BackupsDir(dbDir);
    if (QFileInfo(backups).isSymLink())
        return QStringLiteral("the backups folder %1 is a symbolic link; it is not used").arg(backups);
    return {};
}

// A file of the kind with no records: what a missing file reads as.
QByteArray emptyFile(DbFile f)
{
    switch (f) {
    case DbFile::Quotes:
        return SerializeQuotes({});
    case DbFile::Authors:
        return SerializeAuthors({});
    case DbFile::Folders:
        return SerializeFolders({});
    }
    return {};
}

// The name of a new backup: the time, then a number when that second has one.
QString freshName(const QString& backupsDir, const QDateTime& now)
{
    const QString stamp = now.toString(QString::fromLatin1(kStampFormat));
    QString name = stamp;
    // Numbers start at 2: three backups in one second are named with the plain stamp, then "-2",
    // then "-3".
    for (int n = 2; QFileInfo::exists(QDir(backupsDir).filePath(name)); ++n)
        name = stamp + QLatin1Char('-') + QString::number(n);
    return name;
}

using FillFile = std::function<bool(DbFile, const QString& dir, QString* error)>;

// Fills a hidden directory with the three files, then renames it into place.
Result makeBackup(const QString& dbDir, Limit keep, const QDateTime& now, const FillFile& fill)
{
    Result r;
    const QString backups = BackupsDir(dbDir);
    if (const QString problem = backupsFolderProblem(dbDir); !problem.isEmpty())
        return {false, {}, problem};
    if (!QDir().mkpath(backups)) {
        r.ok = false;
        r.error = QStringLiteral("cannot make the folder %1").arg(backups);
        return r;
    }
    // The work directory lies inside the backups folder so that the later rename stays within one
    // folder. Until it is renamed, each early return lets `work` delete it with its contents.
    QTemporaryDir work(
        QDir(backups).filePath(QString::fromLatin1(kIncompletePrefix) + QStringLiteral("XXXXXX")));
    if (!work.isValid()) {
        r.ok = false;
        r.error = QStringLiteral("cannot make a folder in %1: %2").arg(backups, work.errorString());
        return r;
    }
    for (DbFile f : kFiles) {
        if (!fill(f, work.path(), &r.error)) {
            r.ok = false;
            return r; // the temporary directory goes with `work`
        }
    }
    // The entries are synced before the rename, so that a crash does not leave a finished name on
    // a directory whose files never reached the disk.
    if (!SyncDirectory(work.path())) {
        r.ok = false;
        r.error = QStringLiteral("cannot write %1: %2")
                      .arg(work.path(), QString::fromLocal8Bit(std::strerror(errno)));
        return r;
    }
    const QString name = freshName(backups, now);
    if (!QDir().rename(work.path(), QDir(backups).filePath(name))) {
        r.ok = false;
        r.error = QStringLiteral("cannot name the backup %1 in %2").arg(name, backups);
        return r;
    }
    // The directory now has another name, and `work` must no longer try to remove the old path.
    work.setAutoRemove(false);
    SyncDirectory(backups);
    r.name = name;
    // The new backup is spared, so it stays even when it alone is larger than the size limit.
    PruneBackups(dbDir, keep, {name});
    return r;
}

bool anyFileThere(const QString& dbDir)
{
    for (DbFile f : kFiles)
        if (QFileInfo(DatabaseFilePath(dbDir, f)).isFile())
            return true;
    return false;
}

// Copies a database file into the backup; one that is missing is stored
// with no records.
bool copyFromDisk(const QString& dbDir, DbFile f, const QString& dir, QString* error)
{
    // The copy gets the canonical name whatever path the source was read from.
    const QString target = QDir(dir).filePath(CanonicalFileName(f));
    const QString source = DatabaseCommit::ReadPath(dbDir, f);
    if (QFileInfo(source).isFile())
        return CopyFileSynced(source, target, error);
    return WriteFileAtomically(target, emptyFile(f), error);
}

} // namespace

QString BackupsDir(const QString& dbDir)
{
    return QDir(dbDir).filePath(QString::fromLatin1(DirName));
}

bool IsBackupName(const QString& name)
{
    // ListBackups uses this to pass over foreign directories, and DiscardBackup and RestoreFiles
    // to refuse other names. A name with a path separator does not match, so it cannot point
    // outside the backups folder.
    static const QRegularExpression pattern(QStringLiteral("^\\d{8}-\\d{6}(-\\d+)?$"));
    return pattern.match(name).hasMatch();
}

// Walks the file record by record and skips over the texts, so its memory use does not grow with
// the file. Returns -1 when the file cannot be opened or has neither known header; damage further
// on ends the count, and what was counted so far is returned.
int CountQuotations(const QString& quotesFile)
{
    QFile f(quotesFile);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The length of the newer header serves for both versions, and the records are read from right
    // behind it.
    const qint64 headerSize = qint64(std::strlen(FileHeaders::Quotes21));
    const QByteArray head = f.read(headerSize);
    auto headerIs = [&head](const char* h) { return head.startsWith(h); };
    int recordSize = 0;
    if (headerIs(FileHeaders::Quotes21))
        recordSize = QuoteRecord::RecordSize;
    else if (headerIs(FileHeaders::Quotes20))
        recordSize = 272;
    else
        return -1;
    int live = 0;
    const qint64 size = f.size();
    // Each fixed record is followed by a 4-byte length and then that many bytes of text.
    QByteArray record(recordSize + 4, Qt::Uninitialized);
    while (f.pos() + recordSize + 4 <= size) {
        if (f.read(record.data(), record.size()) != record.size())
            break;
        const QuoteRecord q = RecordImage::decodeQuote(QByteArrayView(record).first(recordSize));
        live += q.isLive();
        std::int32_t length = 0;
        // Copied bytewise because the length need not be aligned in the buffer, then converted
        // from the file's little-endian order.
        std::memcpy(&length, record.constData() + recordSize, 4);
        length = qFromLittleEndian(length);
        // A negative length would move the position backwards and could repeat records. A length
        // beyond the end of the file ends the loop through its condition, with this record already
        // counted.
        if (length < 0 || !f.seek(f.pos() + length))
            break;
    }
    return live;
}

std::vector<BackupInfo> ListBackups(const QString& dbDir, bool withCounts)
{
    std::vector<BackupInfo> out;
    if (!backupsFolderProblem(dbDir).isEmpty())
        return out;
    const QDir dir(BackupsDir(dbDir));
    const QStringList names =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (auto it = names.crbegin(); it != names.crend(); ++it) {
        if (!IsBackupName(*it))
            continue;
        BackupInfo b;
        b.name = *it;
        b.path = dir.filePath(*it);
        // left(15) cuts off a number such as "-2", which the stamp format would not accept.
        b.time = QDateTime::fromString(it->left(15), QString::fromLatin1(kStampFormat));
        if (withCounts)
            b.quotations = CountQuotations(DatabaseFilePath(b.path, DbFile::Quotes));
        for (DbFile f : kFiles)
            b.bytes += QFileInfo(QDir(b.path).filePath(CanonicalFileName(f))).size();
        out.push_back(std::move(b));
    }
    // Names of one second with a number sort after the plain one.
    std::stable_sort(out.begin(), out.end(), [](const BackupInfo& a, const BackupInfo& b) {
        if (a.name.left(15) != b.name.left(15))
            return a.name.left(15) > b.name.left(15);
        // Compared as numbers, so "-10" counts as newer than "-2", which text order would reverse.
        // The plain name has nothing from position 16 on, reads as 0 and comes last of its second.
        return a.name.mid(16).toInt() > b.name.mid(16).toInt();
    });
    return out;
}

Result MakeBackup(const QString& dbDir, Limit keep, const QDateTime& now)
{
    // With nothing to copy the result is the default one: no error and an empty name. Restore
    // relies on this to work in a directory that has no database files yet.
    if (!anyFileThere(dbDir))
        return {};
    return makeBackup(dbDir, keep, now, [&dbDir](DbFile f, const QString& dir, QString* error) {
        return copyFromDisk(dbDir, f, dir, error);
    });
}

Result MakeBackupOf(const QString& dbDir, const Database& db, DbFileSet fromDisk, Limit keep,
                    const QDateTime& now)
{
    // Unlike MakeBackup, this does not ask for files on disk, as the contents may exist only in
    // memory. Kinds in `fromDisk` are copied from the database directory; the others are saved
    // from `db` straight into the work directory.
    return makeBackup(dbDir, keep, now, [&](DbFile f, const QString& dir, QString* error) {
        if (fromDisk.contains(f))
            return copyFromDisk(dbDir, f, dir, error);
        SaveResult s;
        switch (f) {
        case DbFile::Folders:
            s = SaveFolders(dir, db.folders);
            break;
        case DbFile::Quotes:
            s = SaveQuotes(dir, db.quotes);
            break;
        case DbFile::Authors:
            s = SaveAuthors(dir, db.authors);
            break;
        }
        if (!s.ok())
            *error = QStringLiteral("cannot write %1: %2").arg(s.path, s.error);
        return s.ok();
    });
}

void PruneBackups(const QString& dbDir, Limit keep, const QStringList& spare)
{
    if (!backupsFolderProblem(dbDir).isEmpty())
        return;
    // A count of zero or less still keeps one backup.
    const int count = std::max(keep.count, 1);
    QDir dir(BackupsDir(dbDir));
    // Hidden entries must be asked for, since the prefix starts with a dot. makeBackup prunes
    // after its rename, so its own work directory is no longer among them.
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                             QDir::NoDotAndDotDot))
        if (name.startsWith(QLatin1String(kIncompletePrefix)))
            RemoveTree(dir.filePath(name));
    const std::vector<BackupInfo> all = ListBackups(dbDir, false);
    // The spared ones are kept first; the newest of the others fill the rest,
    // the first of them whatever its size.
    int kept = 0;
    qint64 room = 0;
    for (const BackupInfo& b : all)
        if (spare.contains(b.name)) {
            // Spared backups use up count and bytes but are never removed, so together they may
            // exceed both limits.
            ++kept;
            room += b.bytes;
        }
    bool full = false; // once one does not fit, the older ones go too
    for (const BackupInfo& b : all) {
        if (spare.contains(b.name))
            continue;
        // With a count of 5, a limit of 100 bytes and sizes 40, 50, 30 and 5 from the newest, the
        // first two stay (90). 30 would make 120, so it goes, and so does 5 although it would fit.
        // A byte limit of 0 means none, and kept > 0 lets the first one through at any size.
        full = full || kept >= count ||
               (keep.bytes > 0 && room + b.bytes > keep.bytes && kept > 0);
        if (full) {
            RemoveTree(b.path);
            continue;
        }
        ++kept;
        room += b.bytes;
    }
}

void DiscardBackup(const QString& dbDir, const QString& name)
{
    if (IsBackupName(name) && backupsFolderProblem(dbDir).isEmpty())
        RemoveTree(QDir(BackupsDir(dbDir)).filePath(name));
}

Result RestoreFiles(const QString& dbDir, const QString& name)
{
    Result r;
    r.name = name;
    const QString from = QDir(BackupsDir(dbDir)).filePath(name);
    if (const QString problem = backupsFolderProblem(dbDir); !problem.isEmpty())
        return {false, name, problem};
    // The name is checked as well as the directory, because it may come from outside ListBackups.
    if (!IsBackupName(name) || !QFileInfo(from).isDir() || QFileInfo(from).isSymLink()) {
        r.ok = false;
        r.error = QStringLiteral("there is no backup \"%1\"").arg(name);
        return r;
    }
    for (DbFile f : kFiles) {
        // All three must be there as real files, because the commit below replaces all three.
        const QFileInfo file(DatabaseFilePath(from, f));
        if (!file.isFile() || file.isSymLink()) {
            r.ok = false;
            r.error = QStringLiteral("the backup \"%1\" lacks %2")
                          .arg(name, CanonicalFileName(f)) +
                      (file.isSymLink() ? QStringLiteral(" (it holds a symbolic link instead)")
                                        : QString());
            return r;
        }
    }
    // Read as the program reads a database (the quotations looked through,
    // not held) before anything is replaced.
    {
        // The probe serves only to find unreadable files and is gone before the copying starts;
        // the restore copies the backup's files as they are.
        Database probe;
        const DatabaseLoadReport report = ReadDatabaseFilesButQuotes(from, probe);
        if (report.anyUnreadable()) {
            r.ok = false;
            r.error = QStringLiteral("the backup \"%1\" cannot be read: %2")
                          .arg(name, report.messages().join(QLatin1Char(' ')));
            return r;
        }
    }
    // All three or none (a full disk, a crash): the database's commit.
    std::vector<DatabaseCommit::Change> changes;
    // `f` is captured by value because it changes with each turn, `from` by reference because it
    // outlives the commit.
    for (DbFile f : kFiles)
        changes.push_back({f, [&from, f](const QString& to) {
                               SaveResult s;
                               s.path = to;
                               if (!CopyFileSynced(DatabaseFilePath(from, f), to, &s.error))
                                   s.state = SaveResult::State::Failed;
                               return s;
                           }});
    if (const SaveResult s = DatabaseCommit::Commit(dbDir, changes); !s.ok()) {
        r.ok = false;
        r.error = QStringLiteral("cannot replace %1: %2").arg(s.path, s.error);
    }
    return r;
}

Result Restore(const QString& dbDir, const QString& name, Limit keep, const QDateTime& now)
{
    // Checked before the safety backup, so that a wrong name does not leave a needless new backup
    // behind.
    const QString from = QDir(BackupsDir(dbDir)).filePath(name);
    if (!IsBackupName(name) || !QFileInfo(from).isDir())
        return {false, name, QStringLiteral("there is no backup \"%1\"").arg(name)};
    // Made without pruning: the backup to restore may be the oldest.
    Result safety = MakeBackup(dbDir, 1 << 30, now);
    // Without a copy of the present state nothing is replaced.
    if (!safety.ok)
        return safety;
    Result restored = RestoreFiles(dbDir, name);
    // Returns before pruning, so the safety backup and all older ones remain after a failed
    // restore.
    if (!restored.ok)
        return restored;
    PruneBackups(dbDir, keep, {name, safety.name});
    // The caller gets the safety backup's name, under which the replaced state can be found; it is
    // empty when there were no files to save.
    return safety;
}

} // namespace Backups
