#include "DatabaseCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <QtEndian>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace DatabaseCommit
{
namespace
{

constexpr char kRecordHeader[] = "Pithbook commit 1";
constexpr DbFile kFiles[] = {DbFile::Folders, DbFile::Quotes, DbFile::Authors};

QString newName(const QString& target)
{
    return target + QStringLiteral(".new");
}

// The (new file, target) name pairs of the record; empty when there is none
// or it is not one of ours. Names only: both live in the database directory.
std::vector<std::pair<QString, QString>> readRecord(const QString& dbDir)
{
    std::vector<std::pair<QString, QString>> entries;
    QFile f(QDir(dbDir).filePath(QString::fromLatin1(RecordName)));
    if (QFileInfo(f.fileName()).isSymLink() || !f.open(QIODevice::ReadOnly))
        return entries;
    const QList<QByteArray> lines = f.read(64 * 1024).split('\n');
    if (lines.value(0) != kRecordHeader)
        return entries;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> parts = lines[i].split('\t');
        if (parts.size() != 2)
            continue;
        const QString from = QFile::decodeName(parts[0]);
        const QString to = QFile::decodeName(parts[1]);
        // Plain names of this directory, the new one named after its target.
        if (from.contains(QLatin1Char('/')) || to.contains(QLatin1Char('/')) || to.isEmpty() ||
            from != newName(to))
            continue;
        entries.emplace_back(from, to);
    }
    return entries;
}

// ---- the rollback journal of the quotes file ------------------------------------------

constexpr char kJournalHeader[] = "Pithbook journal 1\n";

quint64 checksum(QByteArrayView bytes)
{
    quint64 h = 1469598103934665603ULL; // FNV-1a
    for (const char c : bytes) {
        h ^= quint8(c);
        h *= 1099511628211ULL;
    }
    return h;
}

void appendInt(QByteArray& out, qint64 v, int bytes)
{
    char buf[8];
    qToLittleEndian<qint64>(v, buf);
    out.append(buf, bytes);
}

qint64 readInt(QByteArrayView in, qint64 pos, int bytes)
{
    char buf[8] = {};
    std::memcpy(buf, in.data() + pos, std::size_t(bytes));
    const qint64 v = qFromLittleEndian<qint64>(buf);
    return bytes == 4 ? qint64(qint32(v)) : v;
}

// Header; for each file its code, its size and the regions (offset, length,
// old bytes); then a checksum of all that: a journal cut short by a crash
// fails it.
QByteArray journalBytes(const std::vector<Overlay>& overlays)
{
    QByteArray out(kJournalHeader);
    appendInt(out, qint64(overlays.size()), 4);
    for (const Overlay& o : overlays) {
        appendInt(out, qint64(o.file), 4);
        appendInt(out, o.size, 8);
        appendInt(out, qint64(o.regions.size()), 4);
        for (const auto& [offset, bytes] : o.regions) {
            appendInt(out, offset, 8);
            appendInt(out, bytes.size(), 4);
            out += bytes;
        }
    }
    appendInt(out, qint64(checksum(out)), 8);
    return out;
}

bool parseJournal(QByteArrayView in, std::vector<Overlay>& overlays)
{
    const qint64 head = qint64(std::strlen(kJournalHeader));
    if (in.size() < head + 12 || !in.startsWith(QByteArrayView(kJournalHeader)))
        return false;
    const qint64 end = in.size() - 8;
    if (quint64(readInt(in, end, 8)) != checksum(in.first(end)))
        return false;
    qint64 pos = head;
    const qint64 files = readInt(in, pos, 4);
    pos += 4;
    for (qint64 f = 0; f < files; ++f) {
        if (pos + 16 > end)
            return false;
        Overlay o;
        const qint64 code = readInt(in, pos, 4);
        if (code != qint64(DbFile::Quotes) && code != qint64(DbFile::Authors))
            return false;
        o.file = DbFile(code);
        o.size = readInt(in, pos + 4, 8);
        const qint64 count = readInt(in, pos + 12, 4);
        pos += 16;
        for (qint64 i = 0; i < count; ++i) {
            if (pos + 12 > end)
                return false;
            const qint64 offset = readInt(in, pos, 8);
            const qint64 length = readInt(in, pos + 8, 4);
            pos += 12;
            if (length < 0 || pos + length > end || offset < 0)
                return false;
            o.regions.emplace_back(offset, in.sliced(pos, length).toByteArray());
            pos += length;
        }
        if (o.size < 0)
            return false;
        overlays.push_back(std::move(o));
    }
    return pos == end;
}

QString journalPath(const QString& dbDir)
{
    return QDir(dbDir).filePath(QString::fromLatin1(JournalName));
}

// The journal as written; nothing when there is none or it was cut short
// (files are changed only once their journal is whole).
std::vector<Overlay> readJournal(const QString& dbDir)
{
    std::vector<Overlay> overlays;
    QFile f(journalPath(dbDir));
    if (QFileInfo(f.fileName()).isSymLink() || !f.open(QIODevice::ReadOnly))
        return overlays;
    if (!parseJournal(f.read(1 << 30), overlays))
        overlays.clear();
    return overlays;
}

// Writes and syncs a new file; its checksum, not an atomic rename, tells a
// whole one from one a crash cut.
bool writeSynced(const QString& path, const QByteArray& bytes, QString* error)
{
    QFile::remove(path);
    QFile f(path);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered) ||
        f.write(bytes) != bytes.size() || !SyncFile(f)) {
        *error = ReasonOf(f); // the caller names the file
        f.close();
        QFile::remove(path);
        return false;
    }
    // The journal's name must survive a power cut too; it is whole by now,
    // so a failure here is not one of the write.
    SyncDirectory(QFileInfo(path).absolutePath());
    return true;
}

// Puts the old bytes back and the old sizes, and syncs.
bool rollBack(const QString& dbDir, const std::vector<Overlay>& overlays)
{
    for (const Overlay& o : overlays) {
        QFile f(DatabaseFilePath(dbDir, o.file));
        if (!f.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
            return false;
        for (const auto& [offset, bytes] : o.regions)
            if (!f.seek(offset) || f.write(bytes) != bytes.size())
                return false;
        if (!f.resize(o.size) || !SyncFile(f))
            return false;
    }
    return true;
}

// Bytes read from or written to an unbuffered file at an offset; a patch may
// hold hundreds of thousands of them (a deletion of many).
bool readAt(QFile& f, qint64 offset, char* to, qint64 n)
{
#ifdef Q_OS_UNIX
    while (n > 0) {
        const ssize_t got = ::pread(f.handle(), to, std::size_t(n), off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        to += got, offset += got, n -= got;
    }
    return true;
#else
    return f.seek(offset) && f.read(to, n) == n;
#endif
}

bool writeAt(QFile& f, qint64 offset, QByteArrayView bytes)
{
#ifdef Q_OS_UNIX
    const char* from = bytes.data();
    qint64 n = bytes.size();
    while (n > 0) {
        const ssize_t put = ::pwrite(f.handle(), from, std::size_t(n), off_t(offset));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        from += put, offset += put, n -= put;
    }
    return true;
#else
    return f.seek(offset) && f.write(bytes.data(), bytes.size()) == bytes.size();
#endif
}

// Applies the patch to the file and syncs it; why not, empty when done.
QString applyPatch(QFile& f, const Patch& p)
{
    errno = 0;
    for (const auto& [offset, bytes] : p.overwrites)
        if (!writeAt(f, offset, bytes))
            return ReasonOf(f);
    for (const qint64 offset : p.ones)
        if (!writeAt(f, offset, "\1"))
            return ReasonOf(f);
    for (const qint64 offset : p.zeros)
        if (!writeAt(f, offset, QByteArrayView("\0", 1)))
            return ReasonOf(f);
    if (!p.append.isEmpty() && !writeAt(f, p.expectedSize, p.append))
        return ReasonOf(f);
    if (!SyncFile(f))
        return ReasonOf(f);
    return {};
}

bool renameOver(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Finishes the record's renames, then removes the record.
bool complete(const QString& dbDir, const std::vector<std::pair<QString, QString>>& entries,
              QString* error)
{
    const QDir dir(dbDir);
    for (const auto& [from, to] : entries) {
        const QString source = dir.filePath(from);
        if (!QFileInfo(source).isFile() || QFileInfo(source).isSymLink())
            continue; // renamed already
        if (!renameOver(source, dir.filePath(to))) {
            if (error)
                *error = QStringLiteral("cannot put %1 in place: %2")
                             .arg(dir.filePath(to), QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    SyncDirectory(dbDir);
    QFile::remove(journalPath(dbDir)); // the patch it guarded is part of the change
    QFile::remove(dir.filePath(QString::fromLatin1(RecordName)));
    SyncDirectory(dbDir);
    return true;
}

// What writes of this program leave when they are cut short: the new files
// of a commit, temporary files of atomic saves (name.XXXXXX), restores and
// sweeps.
bool isLeftover(const QString& name)
{
    static const QRegularExpression pattern(
        QStringLiteral(
            "^(\\.?(quotes|authors|categories)\\.pbd(\\.new|\\.swept)?(\\.restoring|\\.[A-Za-z0-9]{6})?"
            "|pithbook\\.commit\\.[A-Za-z0-9]{6})$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch())
        return false;
    // The database's own files are not leftovers.
    if (name.endsWith(QLatin1String(".new"), Qt::CaseInsensitive) ||
        name.contains(QLatin1String(".restoring"), Qt::CaseInsensitive) ||
        name.contains(QLatin1String(".pbd.swept"), Qt::CaseInsensitive))
        return true;
    if (name.endsWith(QLatin1String(".pbd"), Qt::CaseInsensitive))
        return false;
    // A random suffix mixes upper and lower case; a suffix a person gave a
    // copy ("backup", "OLD123") is left alone.
    const QString suffix = name.right(6);
    return suffix != suffix.toLower() && suffix != suffix.toUpper();
}

} // namespace

QString ReadPath(const QString& dbDir, DbFile file)
{
    const QString own = DatabaseFilePath(dbDir, file);
    if (!QFileInfo::exists(QDir(dbDir).filePath(QString::fromLatin1(RecordName))))
        return own;
    const QString ownName = QFileInfo(own).fileName();
    for (const auto& [from, to] : readRecord(dbDir)) {
        const QString source = QDir(dbDir).filePath(from);
        if (to == ownName && QFileInfo(source).isFile() && !QFileInfo(source).isSymLink())
            return source;
    }
    return own;
}

Overlay ReadOverlay(const QString& dbDir, DbFile file)
{
    if (!QFileInfo::exists(journalPath(dbDir)))
        return {};
    // A commit record makes the patch its journal guards part of the change.
    if (!readRecord(dbDir).empty())
        return {};
    for (Overlay& o : readJournal(dbDir))
        if (o.file == file)
            return std::move(o);
    return {};
}

QByteArray JournalBytes(const std::vector<Overlay>& overlays)
{
    return journalBytes(overlays);
}

SaveResult Commit(const QString& dbDir, const std::vector<Change>& changes,
                  const std::vector<Patch>& patches)
{
    if (!QFileInfo(dbDir).isDir())
        return {SaveResult::State::NoDirectory, dbDir, {}};
    const QDir dir(dbDir);
    for (const Patch& p : patches)
        if (!p.empty() && QFileInfo(DatabaseFilePath(dbDir, p.file)).size() != p.expectedSize)
            return {SaveResult::State::Failed, DatabaseFilePath(dbDir, p.file),
                    QStringLiteral("the file changed on disk since it was read")};
    std::vector<std::pair<QString, QString>> entries; // new file, target: names
    const auto removeNewFiles = [&] {
        for (const auto& e : entries)
            QFile::remove(dir.filePath(e.first));
    };
    for (const Change& c : changes) {
        const QString target = QFileInfo(DatabaseFilePath(dbDir, c.file)).fileName();
        const QString fresh = newName(target);
        QFile::remove(dir.filePath(fresh)); // a link or a leftover: never written through
        entries.emplace_back(fresh, target);
        const SaveResult r = c.write(dir.filePath(fresh));
        if (!r.ok()) {
            removeNewFiles();
            return {r.state, DatabaseFilePath(dbDir, c.file), r.error};
        }
    }
    QString error;
    const bool patched =
        std::any_of(patches.begin(), patches.end(), [](const Patch& p) { return !p.empty(); });
    std::vector<Overlay> old;
    const auto undo = [&] {
        if (rollBack(dbDir, old))
            QFile::remove(journalPath(dbDir));
        removeNewFiles();
    };
    if (patched) {
        // What is about to be overwritten, kept first.
        for (const Patch& p : patches) {
            if (p.empty())
                continue;
            QFile file(DatabaseFilePath(dbDir, p.file));
            if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
                removeNewFiles();
                return {SaveResult::State::Failed, file.fileName(), file.errorString()};
            }
            Overlay o{p.file, p.expectedSize, {}};
            o.regions.reserve(p.regions());
            const auto keep = [&](qint64 offset, qint64 length) {
                QByteArray was(length, Qt::Uninitialized);
                if (offset < 0 || offset + length > p.expectedSize ||
                    !readAt(file, offset, was.data(), was.size()))
                    return false;
                o.regions.emplace_back(offset, std::move(was));
                return true;
            };
            bool kept = true;
            for (const auto& [offset, bytes] : p.overwrites)
                kept = kept && keep(offset, bytes.size());
            for (const std::vector<qint64>* marks : {&p.ones, &p.zeros})
                for (const qint64 offset : *marks)
                    kept = kept && keep(offset, 1);
            if (!kept) { // never overwritten without its old bytes kept
                removeNewFiles();
                return {SaveResult::State::Failed, file.fileName(),
                        QStringLiteral("cannot read what is to be overwritten")};
            }
            old.push_back(std::move(o));
        }
        if (!writeSynced(journalPath(dbDir), journalBytes(old), &error)) {
            removeNewFiles();
            return {SaveResult::State::Failed, journalPath(dbDir), error};
        }
        for (const Patch& p : patches) {
            if (p.empty())
                continue;
            QFile file(DatabaseFilePath(dbDir, p.file));
            errno = 0;
            error = file.open(QIODevice::ReadWrite | QIODevice::Unbuffered) ? applyPatch(file, p)
                                                                            : ReasonOf(file);
            if (!error.isEmpty()) {
                undo();
                return {SaveResult::State::Failed, file.fileName(), error};
            }
        }
        if (entries.empty()) {
            // The journal's removal makes the change.
            if (!QFile::remove(journalPath(dbDir))) {
                undo();
                return {SaveResult::State::Failed, journalPath(dbDir),
                        QStringLiteral("the journal cannot be removed")};
            }
            SyncDirectory(dbDir);
            return {};
        }
    }
    QByteArray record = kRecordHeader;
    for (const auto& [from, to] : entries)
        record += '\n' + QFile::encodeName(from) + '\t' + QFile::encodeName(to);
    record += '\n';
    const QString recordPath = dir.filePath(QString::fromLatin1(RecordName));
    QFile::remove(recordPath);
    if (!WriteFileAtomically(recordPath, record, &error)) {
        undo();
        return {SaveResult::State::Failed, recordPath, error};
    }
    // The change is made; what is left is putting the files in place.
    if (!complete(dbDir, entries, &error))
        return {SaveResult::State::Failed, dbDir,
                error + QStringLiteral("; the change is kept and is completed when the "
                                       "database is next written")};
    return {};
}

void Recover(const QString& dbDir)
{
    const QDir dir(dbDir);
    const QString recordPath = dir.filePath(QString::fromLatin1(RecordName));
    const QFileInfo record(recordPath);
    bool recordKept = false; // its new files are still to be put in place
    bool committed = false;
    if (record.exists() || record.isSymLink()) {
        const auto entries = readRecord(dbDir);
        committed = !entries.empty();
        if (entries.empty())
            QFile::remove(recordPath); // not one of ours
        else
            recordKept = !complete(dbDir, entries, nullptr);
    }
    // A journal without a record: the patch it guards did not happen.
    const QString journal = journalPath(dbDir);
    if (!committed && (QFileInfo::exists(journal) || QFileInfo(journal).isSymLink())) {
        if (rollBack(dbDir, readJournal(dbDir))) // nothing to put back from a cut journal
            QFile::remove(journal);
    }
    for (const QString& name :
         dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!isLeftover(name) || (recordKept && name.endsWith(QLatin1String(".new"))))
            continue;
        QFile::remove(dir.filePath(name)); // a link is removed as a link
    }
    SyncDirectory(dbDir);
}

} // namespace DatabaseCommit
