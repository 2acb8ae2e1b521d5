#include "DatabaseCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>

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
    QFile::remove(dir.filePath(QString::fromLatin1(RecordName)));
    SyncDirectory(dbDir);
    return true;
}

// What writes of this program leave when they are cut short: the new files
// of a commit, temporary files of atomic saves (name.XXXXXX) and restores.
bool isLeftover(const QString& name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\.?(quotes|authors|categories)\\.pbd(\\.new)?(\\.restoring|\\.[A-Za-z0-9]{6})?"
                       "|pithbook\\.commit\\.[A-Za-z0-9]{6})$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch())
        return false;
    // The database's own files are not leftovers.
    if (name.endsWith(QLatin1String(".new"), Qt::CaseInsensitive) ||
        name.contains(QLatin1String(".restoring"), Qt::CaseInsensitive))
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

SaveResult Commit(const QString& dbDir, const std::vector<Change>& changes)
{
    if (!QFileInfo(dbDir).isDir())
        return {SaveResult::State::NoDirectory, dbDir, {}};
    const QDir dir(dbDir);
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
    QByteArray record = kRecordHeader;
    for (const auto& [from, to] : entries)
        record += '\n' + QFile::encodeName(from) + '\t' + QFile::encodeName(to);
    record += '\n';
    const QString recordPath = dir.filePath(QString::fromLatin1(RecordName));
    QFile::remove(recordPath);
    QString error;
    if (!WriteFileAtomically(recordPath, record, &error)) {
        removeNewFiles();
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
    if (record.exists() || record.isSymLink()) {
        const auto entries = readRecord(dbDir);
        if (entries.empty())
            QFile::remove(recordPath); // not one of ours
        else
            recordKept = !complete(dbDir, entries, nullptr);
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
