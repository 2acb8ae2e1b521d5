#include "QuotesIndex.h"

#include "DatabaseCommit.h"
#include "DatabaseFiles.h"
#include "FileStamp.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtEndian>

namespace
{

constexpr char kMagic[8] = {'P', 'B', 'Q', 'I', 'D', 'X', '0', '1'};

QString cachePath(const QString& dbDir)
{
    return QuotesCacheFile(dbDir, QStringLiteral(".index"));
}

// Magic, the stamp (five numbers), the count, then the entries as they lie
// in memory (this machine's own cache: its byte order and layout).
std::optional<std::vector<QuotesIndexEntry>> readCache(const QString& dbDir,
                                                       const QList<qint64>& stamp)
{
    QFile f(cachePath(dbDir));
    if (stamp.isEmpty() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = f.read(8 + 8 * 6);
    if (head.size() != 56 || !head.startsWith(QByteArrayView(kMagic, 8)))
        return std::nullopt;
    QList<qint64> cached;
    for (int i = 0; i < 5; ++i)
        cached << qFromLittleEndian<qint64>(head.constData() + 8 + 8 * i);
    const qint64 count = qFromLittleEndian<qint64>(head.constData() + 48);
    if (cached != stampPadded(stamp) || count < 0 ||
        f.size() != 56 + count * qint64(sizeof(QuotesIndexEntry)))
        return std::nullopt;
    std::vector<QuotesIndexEntry> entries;
    entries.resize(std::size_t(count));
    const qint64 bytes = count * qint64(sizeof(QuotesIndexEntry));
    if (f.read(reinterpret_cast<char*>(entries.data()), bytes) != bytes)
        return std::nullopt;
    return entries;
}

void writeCache(const QString& dbDir, const QList<qint64>& stamp,
                const std::vector<QuotesIndexEntry>& entries)
{
    const QString path = cachePath(dbDir);
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    QByteArray head(kMagic, 8);
    head.resize(56);
    const QList<qint64> padded = stampPadded(stamp);
    for (int i = 0; i < 5; ++i)
        qToLittleEndian<qint64>(padded[i], head.data() + 8 + 8 * i);
    qToLittleEndian<qint64>(qint64(entries.size()), head.data() + 48);
    f.write(head);
    f.write(reinterpret_cast<const char*>(entries.data()),
            qint64(entries.size() * sizeof(QuotesIndexEntry)));
    f.commit(); // a cache: when it cannot be written, the next draw makes it again
}

} // namespace

std::optional<std::vector<QuotesIndexEntry>> QuotesIndex(const QString& dbDir)
{
    const QString path = DatabaseFilePath(dbDir, DbFile::Quotes);
    if (DatabaseCommit::ReadPath(dbDir, DbFile::Quotes) != path ||
        !DatabaseCommit::ReadOverlay(dbDir, DbFile::Quotes).empty())
        return std::nullopt;
    const QList<qint64> stamp = FileStamp(path);
    if (auto cached = readCache(dbDir, stamp))
        return cached;
    std::vector<QuotesIndexEntry> entries;
    qint64 at = 0;
    const FileReport r = ReadQuotesOneByOne(
        dbDir,
        [&](const TQuoteNodeData& q, QByteArrayView) {
            if (!q.isLive())
                return;
            QuotesIndexEntry& e = entries.emplace_back();
            e.offset = at;
            e.folderIds = q.FolderIds;
            e.rating = q.Rating;
            e.favorite = q.Favorite;
        },
        /*withTexts=*/false, &at);
    if (r.state != FileReport::State::Read || !r.problems.isEmpty() ||
        r.version != QLatin1String("v2.1") || FileStamp(path) != stamp)
        return std::nullopt;
    writeCache(dbDir, stamp, entries);
    return entries;
}

std::optional<TQuoteNodeData> ReadQuoteAt(const QString& dbDir, qint64 offset)
{
    QFile f(DatabaseFilePath(dbDir, DbFile::Quotes));
    if (!f.open(QIODevice::ReadOnly) || !f.seek(offset))
        return std::nullopt;
    const QByteArray head = f.read(TQuoteNodeData::RecordSize + 4);
    if (head.size() != TQuoteNodeData::RecordSize + 4)
        return std::nullopt;
    TQuoteNodeData q = RecordImage::decodeQuote(head.first(TQuoteNodeData::RecordSize));
    const std::int32_t length =
        qFromLittleEndian<std::int32_t>(head.constData() + TQuoteNodeData::RecordSize);
    if (length < 0 || length > f.size() - f.pos())
        return std::nullopt;
    q.Text = f.read(length);
    if (q.Text.size() != length)
        return std::nullopt;
    // A zero byte ends a text, as for every reader.
    if (const qsizetype zero = q.Text.indexOf('\0'); zero >= 0)
        q.Text.truncate(zero);
    q.TextLength = length;
    return q;
}
