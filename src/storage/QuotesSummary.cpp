/*
 * Keeps the size, live count and author ids of the quotes file in a stamped cache, so that they
 * need not be gathered from the records each time. SummarizeQuotes returns the cached summary when
 * its stamp matches, else makes it in one pass and caches it. After an append, noteAppended
 * updates the summary and CacheQuotesSummary stores it under the file's new stamp, so the bytes
 * must be in the file before that second call.
 */
#include "QuotesSummary.h"

#include "DatabaseCommit.h"
#include "DatabaseFiles.h"
#include "FileStamp.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <algorithm>

namespace
{

constexpr quint32 kMagic = 0x50425153; // "PBQS"
constexpr quint32 kVersion = 1;

QString cachePath(const QString& dbDir)
{
    return QuotesCacheFile(dbDir, QStringLiteral(".summary"));
}

std::optional<QuotesSummary> readCache(const QString& dbDir, const QList<qint64>& stamp)
{
    QFile f(cachePath(dbDir));
    if (stamp.isEmpty() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QDataStream in(&f);
    quint32 magic = 0, version = 0;
    QList<qint64> cachedStamp;
    QuotesSummary s;
    in >> magic >> version >> cachedStamp >> s.live >> s.authorIds;
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kVersion ||
        cachedStamp != stamp)
        return std::nullopt;
    // The size is not stored by itself: it is the stamp's first number.
    s.size = stamp.first();
    return s;
}

} // namespace

void QuotesSummary::noteAppended(qint64 bytes, std::int32_t authorId)
{
    // Must be the file's whole growth, or CacheQuotesSummary finds another size and stores
    // nothing.
    size += bytes;
    ++live;
    // Relies on ascending ids: in 2, 5, 9 an appended 5 changes nothing, while 7 goes in before 9.
    const auto it = std::lower_bound(authorIds.begin(), authorIds.end(), authorId);
    if (it == authorIds.end() || *it != authorId)
        authorIds.insert(it, authorId);
}

std::optional<QuotesSummary> SummarizeQuotes(const QString& dbDir)
{
    const QString path = DatabaseFilePath(dbDir, DbFile::Quotes);
    // Only the file as it is: not one read through an unfinished change.
    if (DatabaseCommit::ReadPath(dbDir, DbFile::Quotes) != path ||
        !DatabaseCommit::ReadOverlay(dbDir, DbFile::Quotes).empty())
        return std::nullopt;
    const QList<qint64> stamp = FileStamp(path);
    if (std::optional<QuotesSummary> cached = readCache(dbDir, stamp))
        return cached;
    QuotesSummary s;
    QSet<std::int32_t> ids;
    const FileReport r = ReadQuotesOneByOne(
        dbDir,
        [&](const QuoteRecord& q, QByteArrayView) {
            // Ids of deleted quotations are collected too; only the live count leaves those
            // records out.
            ids.insert(q.AuthorId);
            s.live += q.isLive();
        },
        /*withTexts=*/false);
    if (r.state != FileReport::State::Read || !r.problems.isEmpty() || r.version != "v2.1" ||
        FileStamp(path) != stamp)
        return std::nullopt;
    s.size = r.fileSize;
    s.authorIds = ids.values();
    std::sort(s.authorIds.begin(), s.authorIds.end());
    CacheQuotesSummary(dbDir, s);
    return s;
}

void CacheQuotesSummary(const QString& dbDir, const QuotesSummary& s)
{
    const QString path = cachePath(dbDir);
    const QList<qint64> stamp = FileStamp(DatabaseFilePath(dbDir, DbFile::Quotes));
    // A size other than the summary's means that the summary does not describe the file as it now
    // stands.
    if (path.isEmpty() || stamp.isEmpty() || stamp.first() != s.size ||
        !QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    QDataStream out(&f);
    // The order and types must match those readCache extracts; raise kVersion when they change, so
    // that older caches are refused and made again.
    out << kMagic << kVersion << stamp << s.live << s.authorIds;
    f.commit(); // a cache: when it cannot be written, the next writer makes it again
}
