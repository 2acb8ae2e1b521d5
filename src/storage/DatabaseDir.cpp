/*
 * Finds the data directory, lists and names the databases in it, and reads and writes a database's
 * three files as a unit. Reading runs through one shared routine, which loads folders first
 * because the way quotations are handled depends on whether the folder tree was recovered. The
 * load report then says which files a save has to leave alone, and callers pass that set to the
 * writing functions. Incremental saving compares the database with a WrittenState filled at load,
 * builds a ChangePlan from the difference, commits it, and only on success brings the WrittenState
 * up to date.
 */
#include "DatabaseDir.h"

#include "DatabaseCommit.h"
#include "DatabaseLock.h"
#include "TDateTime.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace
{

QString withSlash(const QString& path)
{
    QString p = QDir::cleanPath(path);
    // cleanPath drops a trailing slash except on the root, so "/a//b/" becomes "/a/b" and gets its
    // slash back here, while "/" must not become "//".
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

} // namespace

QString DataDir(const QString& programDir, const QString& overrideDir)
{
    if (!overrideDir.isEmpty())
        return withSlash(QDir(overrideDir).absolutePath());
    if (QFileInfo(QDir(programDir).filePath(QLatin1String(PortableMarker))).isFile())
        return withSlash(QDir(programDir).filePath(QStringLiteral("Data")));
    QString userData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Qt returns an empty string when it can determine no such location; without this fallback the
    // path would be relative to the working directory.
    if (userData.isEmpty())
        userData = QDir::homePath();
    return withSlash(QDir(userData).filePath(QStringLiteral("Pithbook/Data")));
}

QString UnclaimedDataBesideProgram(const QString& programDir)
{
    const QDir dir(programDir);
    // With the marker present DataDir already uses this directory unless it is overridden, so it
    // does not count as unclaimed.
    if (QFileInfo(dir.filePath(QLatin1String(PortableMarker))).isFile())
        return {};
    const QString beside = dir.filePath(QStringLiteral("Data"));
    const QFileInfo info(beside);
    // isDir() follows links, so a link to a directory has to be ruled out separately. Hidden and
    // system entries count as content.
    if (!info.isDir() || info.isSymLink() ||
        QDir(beside).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        return {};
    return withSlash(beside);
}

namespace
{

// Copies a directory tree (files synced, directories; links as links); why
// not, empty when done.
QString copyTree(const QString& from, const QString& to)
{
    const QFileInfo info(from);
    // Tested before isDir(), which would follow a link to a directory and copy the whole tree
    // behind it. symLinkTarget() gives an absolute path, so a relative link is recreated as an
    // absolute one.
    if (info.isSymLink())
        return QFile::link(info.symLinkTarget(), to) ? QString()
                                                     : QStringLiteral("cannot link %1").arg(to);
    QString why;
    if (!info.isDir())
        return CopyFileSynced(from, to, &why) ? QString() : why;
    if (!QDir().mkpath(to))
        return QStringLiteral("cannot make %1").arg(to);
    const QStringList entries =
        QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // The first failure ends the walk and leaves a partial copy in place; copyThenRemove clears it
    // away.
    for (const QString& e : entries)
        if (why = copyTree(QDir(from).filePath(e), QDir(to).filePath(e)); !why.isEmpty())
            return why;
    // Done after the entries exist, so that their names reach the disk before the caller removes
    // the original.
    SyncDirectory(to);
    return {};
}

// Across file systems: the copy is complete before the original goes; a
// failed copy is taken back.
bool copyThenRemove(const QString& from, const QString& to, QString& error)
{
    if (const QString why = copyTree(from, to); !why.isEmpty()) {
        RemoveTree(to);
        // One error string is shared by all entries of a move, so the first reason is kept and
        // later ones are dropped.
        if (error.isEmpty())
            error = why;
        return false;
    }
    RemoveTree(from);
    return true;
}

} // namespace

DataMove MoveDataDir(const QString& from, const QString& to)
{
    DataMove result;
    if (!QDir().mkpath(to)) {
        result.error = QStringLiteral("cannot make %1").arg(QDir::toNativeSeparators(to));
        return result;
    }
    const QDir source(from), target(to);
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    // Listed once, before anything moves, so the check below is against what the target held at
    // the start.
    const QStringList present = target.entryList(all);
    for (const QString& name : source.entryList(all)) {
        const bool taken = std::any_of(present.cbegin(), present.cend(), [&name](const QString& p) {
            return p.compare(name, Qt::CaseInsensitive) == 0;
        });
        const QString src = source.filePath(name), dst = target.filePath(name);
        // The order of the tests matters: a taken name touches nothing on disk, a rename is tried
        // next, and the copy runs only when the rename fails. A taken name sets no error, so
        // leftBehind can be filled while error is empty.
        if (taken || (!QDir().rename(src, dst) && !copyThenRemove(src, dst, result.error))) {
            result.leftBehind << name;
            continue;
        }
        result.moved << name;
    }
    SyncDirectory(to);
    // Entries left behind keep the source directory in place; rmdir removes only an empty
    // directory anyway.
    if (source.isEmpty(all))
        QDir().rmdir(from);
    return result;
}

DirectoryScan ScanDirectory(const QString& dir)
{
    DirectoryScan scan;
    const QFileInfoList entries = QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                          QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : entries) {
        // Skipped before counting, so locks, kept copies and backups affect neither the size nor
        // the newest time.
        if (IsDatabaseSideEntry(info.fileName()))
            continue;
        ++scan.entries;
        // Two files of 100 and 50 bytes beside one subdirectory give entries 3 and totalSize 150.
        if (!info.isDir())
            scan.totalSize += info.size();
        const QDateTime modified = info.lastModified();
        // The first entry with a valid time is taken because newestTime starts out invalid; after
        // that only a later time replaces it.
        if (modified.isValid() && (!scan.newestTime.isValid() || modified > scan.newestTime))
            scan.newestTime = modified;
    }
    scan.newest = DateTimeValue::fromQDateTime(scan.newestTime);
    return scan;
}

bool IsDatabaseDir(const QString& dir)
{
    if (!QFileInfo(dir).isDir())
        return false;
    // DatabaseFilePath falls back to the canonical name when it finds no match, and isFile() then
    // fails for it. Only presence is tested; the contents are not opened.
    for (DbFile f : {DbFile::Authors, DbFile::Folders, DbFile::Quotes})
        if (!QFileInfo(DatabaseFilePath(dir, f)).isFile())
            return false;
    return true;
}

// Folds only ASCII a-z to capitals and otherwise compares UTF-16 code units, so the order does not
// depend on the locale. Because letters fold upwards, "ab" sorts before "a_" (0x42 against 0x5F),
// and "Zoo" comes before "éclair". When one name begins with the other, the shorter comes first.
int CompareNamesAZ(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t ca = a[i].unicode(), cb = b[i].unicode();
        if (ca >= u'a' && ca <= u'z')
            ca -= 32;
        if (cb >= u'a' && cb <= u'z')
            cb -= 32;
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::vector<DatabaseEntry> ListDatabases(const QString& dataDir, bool plainOnly)
{
    std::vector<DatabaseEntry> out;
    QDir::Filters filters = QDir::Dirs | QDir::NoDotAndDotDot;
    if (!plainOnly)
        filters |= QDir::Hidden | QDir::System;
    const QFileInfoList dirs = QDir(dataDir).entryInfoList(filters);
    for (const QFileInfo& info : dirs) {
        // The Dirs filter lets links to directories through, so plain listings have to drop them
        // here.
        if (plainOnly && info.isSymLink())
            continue;
        if (!IsDatabaseDir(info.filePath()))
            continue;
        out.push_back({info.fileName(), ScanDirectory(info.filePath())});
    }
    // Names that differ only in ASCII case compare equal; the stable sort keeps them in the order
    // the directory listing gave.
    std::stable_sort(out.begin(), out.end(), [](const DatabaseEntry& a, const DatabaseEntry& b) {
        return CompareNamesAZ(a.name, b.name) < 0;
    });
    return out;
}

NameCheck CheckDatabaseNameForm(const QString& name)
{
    // Surrounding spaces are forgiven rather than refused: " Poems " passes as "Poems". A caller
    // that creates the directory must therefore trim the name itself.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return NameCheck::Empty;
    if (trimmed == QLatin1String(".") || trimmed == QLatin1String(".."))
        return NameCheck::Invalid;
    // Characters no file system here or on Windows takes in a directory name.
    static const QString forbidden = QStringLiteral("/\\<>:\"|?*");
    for (QChar c : trimmed)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || forbidden.contains(c))
            return NameCheck::Invalid;
    // The limit counts UTF-8 bytes, not characters: 127 times "é" is 254 bytes and passes, 128
    // times is 256 and does not.
    if (trimmed.toUtf8().size() > 255)
        return NameCheck::Invalid;
    return NameCheck::Ok;
}

NameCheck CheckNewDatabaseName(const QString& dataDir, const QString& name)
{
    if (const NameCheck form = CheckDatabaseNameForm(name); form != NameCheck::Ok)
        return form;
    const QString trimmed = name.trimmed();
    // Files and hidden entries block a name as well as directories do.
    const QStringList existing = QDir(dataDir).entryList(QDir::AllEntries | QDir::Hidden |
                                                         QDir::System | QDir::NoDotAndDotDot);
    // Compared without case even where the file system tells cases apart, so "poems" on disk
    // blocks "Poems".
    for (const QString& e : existing)
        if (e.compare(trimmed, Qt::CaseInsensitive) == 0)
            return NameCheck::Exists;
    return NameCheck::Ok;
}

// ---- whole databases -----------------------------------------------------------

bool DatabaseLoadReport::anyUnreadable() const
{
    return folders.isUnreadable() || quotes.isUnreadable() || authors.isUnreadable();
}

bool DatabaseLoadReport::anyDamaged() const
{
    return folders.isDamaged() || quotes.isDamaged() || authors.isDamaged();
}

namespace
{
// Relies on keptCopy, which only ReadDatabaseFiles fills in, and only when given a valid time.
// After a read without copies, every damaged or unreadable file with content counts here. The size
// is taken from the disk at the time of the call, not from the report.
bool mustLeaveAlone(const FileReport& r)
{
    // An empty file holds nothing to lose.
    return (r.isUnreadable() || r.isDamaged()) && r.keptCopy.isEmpty() &&
           QFileInfo(r.path).size() > 0;
}
} // namespace

DbFileSet DatabaseLoadReport::filesToLeaveAlone() const
{
    DbFileSet set;
    if (mustLeaveAlone(folders))
        set.insert(DbFile::Folders);
    if (mustLeaveAlone(quotes))
        set.insert(DbFile::Quotes);
    if (mustLeaveAlone(authors))
        set.insert(DbFile::Authors);
    return set;
}

QStringList DatabaseLoadReport::messages() const
{
    QStringList out;
    for (const FileReport* r : {&folders, &quotes, &authors}) {
        if (!r->isUnreadable() && !r->isDamaged())
            continue;
        // Both values go into the text with a single arg() call below, so a "%2" inside a file
        // name is not itself replaced.
        const QString file = QFileInfo(r->path).fileName();
        QString text =
            r->isUnreadable()
                ? QStringLiteral("The file \"%1\" could not be read: %2")
                      .arg(file, r->problems.join(QLatin1Char(' ')))
                : QStringLiteral("The file \"%1\" is damaged; what could be read was loaded. %2")
                      .arg(file, r->problems.join(QLatin1Char(' ')));
        // An empty unreadable file without a copy gets neither sentence: there is nothing to keep
        // and a save may overwrite it.
        if (!r->keptCopy.isEmpty())
            text += QStringLiteral(" A copy of it was kept as \"%1\".")
                        .arg(QFileInfo(r->keptCopy).fileName());
        else if (mustLeaveAlone(*r))
            text += QStringLiteral(
                " No copy of it could be made, so Pithbook will leave the file untouched: "
                "changes to what it holds are not saved while this database is open.");
        out << text;
    }
    return out;
}

namespace
{

// Reads the three files, the quotes file through `readQuotes`, which is told
// every folder id a quotation names when the folder file could not be read.
template <typename ReadQuotes>
DatabaseLoadReport readFiles(const QString& dbDir, Database& db, ReadQuotes readQuotes)
{
    DatabaseLoadReport report;
    db.clear();
    report.folders = LoadFolders(dbDir, db.folders, db.NextFolderId);
    // A folder file that reads well but yields no folders is treated like a lost one, so the
    // database does not open without a tree.
    if (report.folders.state != FileReport::State::Read || db.folders.isEmpty()) {
        db.buildDefaultTree();
        report.defaultTree = true;
    }
    // The folders are lost, but the quotations still name them: new folders
    // must not take those ids and gather their quotations.
    auto namesFolders = [&db](const QuoteRecord& q) {
        // Raises the counter and never lowers it: at 5, a quotation in folders 9 and 12 moves it
        // to 12, and a later one in folder 7 changes nothing.
        for (std::int32_t id : q.FolderIds)
            db.NextFolderId = std::max(db.NextFolderId, id);
    };
    // Has to follow the folder step, since the reader is told whether the default tree is in use.
    report.quotes = readQuotes(report.defaultTree, namesFolders);
    report.authors = LoadAuthors(dbDir, db.authors);
    // Cleared last, so that building the default tree or loading folders does not pass for a
    // change made by the user.
    db.TreeModified = false;
    return report;
}

} // namespace

DatabaseLoadReport ReadDatabaseFiles(const QString& dbDir, Database& db,
                                     const QDateTime& keepCopiesAt, const LoadProgress& progress,
                                     WrittenState* written)
{
    QuoteFileMap map;
    DatabaseLoadReport report =
        readFiles(dbDir, db, [&](bool defaultTree, const auto& namesFolders) {
            // The map of record positions is only requested when the caller wants to save
            // incrementally later.
            FileReport r = LoadQuotes(dbDir, db.quotes, progress, written ? &map : nullptr);
            if (defaultTree)
                for (const auto& q : db.quotes)
                    namesFolders(q);
            return r;
        });
    // Runs after reading, because only the reports tell which files need a copy, and before the
    // caller gets a chance to save.
    if (keepCopiesAt.isValid()) {
        for (FileReport* r : {&report.folders, &report.quotes, &report.authors}) {
            const bool worthKeeping = (r->isUnreadable() && r->fileSize > 0) || r->isDamaged();
            // A failed copy leaves keptCopy empty, which is what later puts the file into
            // filesToLeaveAlone().
            if (worthKeeping && QFileInfo(r->path).isFile())
                r->keptCopy = KeepCopyOfFile(r->path, keepCopiesAt);
        }
    }
    if (written) {
        // A file read whole and without damage is known as read; any other
        // is written whole at the next save.
        const auto asRead = [](const FileReport& r) {
            // State Read alone is not enough: a file with any reported problem may hold something
            // that the loaded records lack.
            return r.state == FileReport::State::Read && r.problems.isEmpty();
        };
        written->quotes = asRead(report.quotes) ? map : QuoteFileMap();
        // An absent hash matches nothing in PlanChanges, so the file is written at the next save
        // unless it is left alone.
        written->authors.reset();
        written->folders.reset();
        // Hashes the records serialised again, not the bytes on disk, because PlanChanges compares
        // against a hash made the same way.
        if (asRead(report.authors))
            written->authors = qHash(SerializeAuthors(db.authors));
        // The default tree is not what the file holds, so it must not be noted as already written.
        if (asRead(report.folders) && !report.defaultTree)
            written->folders = qHash(SerializeFolders(db.folders));
        db.quotes.takeEdited();
    }
    return report;
}

DatabaseLoadReport ReadDatabaseFilesButQuotes(const QString& dbDir, Database& db,
                                              const QuoteVisitor& visit)
{
    // The reader hands each quotation on without storing it, so db.quotes stays as empty as the
    // clearing left it.
    return readFiles(dbDir, db, [&](bool defaultTree, const auto& namesFolders) {
        return ReadQuotesOneByOne(
            dbDir,
            [&](const QuoteRecord& q, QByteArrayView text) {
                if (defaultTree)
                    namesFolders(q);
                // The visitor is optional and empty by default; calling an empty one would throw.
                if (visit)
                    visit(q, text);
            },
            /*withTexts=*/false);
    });
}

DatabaseLoadReport ReadFoldersAndAuthors(const QString& dbDir, Database& db)
{
    return readFiles(dbDir, db, [&](bool, const auto&) {
        // Stands in for a reading that did not happen. The path is still filled in so that the
        // report names the right file.
        FileReport notRead;
        notRead.path = DatabaseFilePath(dbDir, DbFile::Quotes);
        return notRead;
    });
}

SaveResult WriteDatabaseFiles(const QString& dbDir, const Database& db, DbFileSet leaveAlone)
{
    // Each change writes its file to the path the commit passes in, not straight over the present
    // one. The lambdas hold references to the arguments, which is sound because the commit runs
    // before this function returns.
    std::vector<DatabaseCommit::Change> changes;
    if (!leaveAlone.contains(DbFile::Folders))
        changes.push_back({DbFile::Folders,
                           [&](const QString& to) { return SaveFolders(dbDir, db.folders, to); }});
    if (!leaveAlone.contains(DbFile::Quotes))
        changes.push_back(
            {DbFile::Quotes, [&](const QString& to) { return SaveQuotes(dbDir, db.quotes, to); }});
    if (!leaveAlone.contains(DbFile::Authors))
        changes.push_back({DbFile::Authors,
                           [&](const QString& to) { return SaveAuthors(dbDir, db.authors, to); }});
    return DatabaseCommit::Commit(dbDir, changes);
}

ChangePlan PlanChanges(const QString& dbDir, const Database& db,
                       const std::vector<std::size_t>& edited, const WrittenState& written,
                       DbFileSet leaveAlone, bool sweep)
{
    ChangePlan plan{dbDir, {}, {}, {}, {}};
    // Starts from what is known now; the lambda below replaces a hash only for a file that it
    // plans to write, so a file left alone keeps its old one.
    plan.after.folders = written.folders;
    plan.after.authors = written.authors;
    // The authors and the folders are small: written whole when they changed.
    const auto whole = [&](DbFile file, const QByteArray& bytes,
                           std::optional<std::size_t>& known) {
        const std::size_t hash = qHash(bytes);
        // An unknown hash counts as changed. Equal hashes mean that nothing is planned for the
        // file.
        if (leaveAlone.contains(file) || (known && *known == hash))
            return;
        // The bytes are captured by value, so committing this change no longer needs the folders
        // or authors in memory.
        plan.changes.push_back({file, [bytes](const QString& to) {
                                    SaveResult r{SaveResult::State::Written, to, {}};
                                    if (!WriteFileAtomically(to, bytes, &r.error))
                                        r.state = SaveResult::State::Failed;
                                    return r;
                                }});
        // Changes only the plan's own copy through the reference; the caller's state stays as it
        // was until the commit succeeds.
        known = hash;
    };
    whole(DbFile::Folders, SerializeFolders(db.folders), plan.after.folders);
    whole(DbFile::Authors, SerializeAuthors(db.authors), plan.after.authors);
    if (leaveAlone.contains(DbFile::Quotes))
        return plan;
    DatabaseCommit::Patch patch;
    // The order counts. A patch needs a valid map and a file still as long as that map expects,
    // since it writes at recorded positions; a different length means a whole rewrite. plan() must
    // run before sweepDue(), because it fills the update that is asked.
    const bool patched =
        written.quotes.valid() &&
        QFileInfo(DatabaseFilePath(dbDir, DbFile::Quotes)).size() == written.quotes.fileSize() &&
        written.quotes.plan(db.quotes, edited, patch, plan.quotesUpdate) &&
        !(sweep && plan.quotesUpdate.sweepDue());
    if (patched) {
        // With nothing to write no patch is added, so the plan can stay empty and the commit be
        // skipped.
        if (!patch.empty())
            plan.patches.push_back(std::move(patch));
    } else {
        // plan() may have filled the update before a sweep was found due; it describes a patch
        // that will not be written.
        plan.quotesUpdate = {};
        // Holds a pointer to the live list, not a copy, so db must outlive the plan and stay
        // unchanged until the commit. readsRecords() tells callers about this case.
        plan.changes.push_back({DbFile::Quotes, [dbDir, quotes = &db.quotes](const QString& to) {
                                    return SaveQuotes(dbDir, *quotes, to);
                                }});
        plan.after.quotes = QuoteFileMap::afterWholeWrite(db.quotes);
    }
    return plan;
}

void ChangePlan::takeInto(WrittenState& written)
{
    // A valid map is present only after a whole write and replaces the old one; otherwise the
    // update is applied to the present map. The map is moved out, so a plan can be taken only
    // once.
    if (after.quotes.valid())
        written.quotes = std::move(after.quotes);
    else
        written.quotes.apply(quotesUpdate);
    written.folders = after.folders;
    written.authors = after.authors;
}

bool ChangePlan::heavy() const
{
    std::size_t regions = 0;
    qint64 bytes = 0;
    for (const DatabaseCommit::Patch& p : patches) {
        regions += p.regions();
        bytes += p.append.size();
        for (const auto& o : p.overwrites)
            bytes += o.second.size();
    }
    // Either limit is enough: 999 regions with 4194304 bytes are heavy, 999 regions with one byte
    // less are not. Only patches are counted, so a plan that rewrites the whole quotes file can
    // still answer false; readsRecords() covers that one.
    return regions >= 1000 || bytes >= (4 << 20);
}

bool ChangePlan::readsRecords() const
{
    // Only the whole quotes write reaches back into the database; folder and author changes carry
    // their own bytes.
    return std::any_of(changes.begin(), changes.end(),
                       [](const DatabaseCommit::Change& c) { return c.file == DbFile::Quotes; });
}

SaveResult CommitChanges(ChangePlan& plan, WrittenState& written)
{
    // An empty plan counts as written without touching the disk, so its bookkeeping is still taken
    // over below.
    const SaveResult r = plan.empty()
                             ? SaveResult{SaveResult::State::Written, plan.dbDir, {}}
                             : DatabaseCommit::Commit(plan.dbDir, plan.changes, plan.patches);
    // After a failure the state still describes the old files, so the next plan is measured
    // against what they really hold.
    if (r.state == SaveResult::State::Written)
        plan.takeInto(written);
    return r;
}

SaveResult RewriteDatabaseFiles(const QString& dbDir, Database& db, const QuoteVisitor& visit,
                                FileReport& quotesRead, const BeforeAuthors& beforeAuthors)
{
    // The authors come last on purpose: the visitor sees all quotations first, and what it gathers
    // can still go into the authors.
    return DatabaseCommit::Commit(
        dbDir,
        {{DbFile::Folders, [&](const QString& to) { return SaveFolders(dbDir, db.folders, to); }},
         {DbFile::Quotes, [&](const QString& to) { return RewriteQuotes(dbDir, visit, quotesRead, to); }},
         {DbFile::Authors, [&](const QString& to) {
              // Must be a callable function, as it is not tested for being empty. Its error is
              // returned as a failed write, which makes the commit give up the folders and quotes
              // as well.
              if (const QString why = beforeAuthors(); !why.isEmpty())
                  return SaveResult{SaveResult::State::Failed, to, why};
              return SaveAuthors(dbDir, db.authors, to);
          }}});
}
