/*
 * Groups conflict files in a database directory into copies by the tag in their names, lays a copy
 * out as a complete database, and finally moves the files away. Find yields the paths that
 * Assemble reads and Shelve renames. Assemble must therefore come first: once a file is moved, its
 * old path no longer exists and Assemble skips it.
 */
#include "ConflictCopies.h"

#include "Backups.h"
#include "DatabaseFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace ConflictCopies
{
namespace
{
constexpr DbFile kFiles[] = {DbFile::Folders, DbFile::Quotes, DbFile::Authors};

// The database file a name stands for, and the conflict's tag in it.
bool parse(const QString& name, DbFile& file, QString& tag)
{
    // The tag is mandatory, so a plain "quotes.pbd" never matches.
    // "Quotes_conflict-20261214-101500.pbd" gives the base "Quotes" and the tag
    // "_conflict-20261214-101500".
    static const QRegularExpression pattern(
        QStringLiteral("^(quotes|authors|categories)"
                       "(\\.sync-conflict-\\d{8}-\\d{6}-[A-Za-z0-9]+"
                       "|_conflict-\\d{8}-\\d{6}"
                       "| \\([^()]*conflicted copy[^()]*\\))"
                       "\\.pbd$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch())
        return false;
    // The match ignores case but the comparisons below do not.
    const QString base = m.captured(1).toLower();
    file = base == QLatin1String("quotes")    ? DbFile::Quotes
           : base == QLatin1String("authors") ? DbFile::Authors
                                              : DbFile::Folders;
    tag = m.captured(2);
    return true;
}
} // namespace

std::vector<Copy> Find(const QString& dbDir)
{
    // Tags are compared exactly, case included, and the map's order makes the result sorted by
    // tag.
    std::map<QString, Copy> byTag;
    const QDir dir(dbDir);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        DbFile file;
        QString tag;
        if (!parse(name, file, tag) || QFileInfo(dir.filePath(name)).isSymLink())
            continue;
        Copy& c = byTag[tag];
        c.tag = tag;
        c.files[file] = dir.filePath(name);
    }
    std::vector<Copy> out;
    for (auto& [tag, copy] : byTag)
        out.push_back(std::move(copy));
    return out;
}

bool Assemble(const QString& dbDir, const Copy& copy, const QString& into, QString* error)
{
    for (DbFile f : kFiles) {
        const auto own = copy.files.find(f);
        // A copy holding only quotes takes its authors and folders from `dbDir`.
        const QString from = own != copy.files.end() ? own->second : DatabaseFilePath(dbDir, f);
        if (!QFileInfo::exists(from))
            continue; // read as a missing file
        // On failure, files already copied stay in `into`.
        if (!CopyFileSynced(from, QDir(into).filePath(CanonicalFileName(f)), error))
            return false;
    }
    return true;
}

// `error` must not be null, since failures are written straight through it.
QString Shelve(const QString& dbDir, const std::vector<Copy>& copies, QString* error)
{
    const QString name = QStringLiteral("conflict-copies-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QDir backups(Backups::BackupsDir(dbDir));
    if (!QDir().mkpath(backups.filePath(name))) {
        *error = QStringLiteral("cannot make the folder %1").arg(backups.filePath(name));
        return {};
    }
    // QDir::rename does not overwrite, so a name already present in the folder ends the move.
    for (const Copy& c : copies)
        for (const auto& [file, path] : c.files)
            if (!QDir().rename(
                    path, backups.filePath(name + QLatin1Char('/') + QFileInfo(path).fileName()))) {
                *error = QStringLiteral("cannot move %1 into %2").arg(path, backups.filePath(name));
                return {};
            }
    SyncDirectory(dbDir);
    return name;
}

} // namespace ConflictCopies
