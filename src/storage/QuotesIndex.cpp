/*
 * Builds a table of the live quotations in the quotes file, keeps it in a cache file, and fetches
 * single quotations by position. QuotesIndex takes the cached table when its stamp equals the
 * file's; otherwise it walks the records once, writes the cache and returns the table from memory.
 * An entry's offset then goes to ReadQuoteAt, which reads just that record and its text. Offsets
 * hold only for the file that was stamped, so a table must not be used after the file changes.
 */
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
// in memory (this machine's own cache: its byte order and layout), mapped
// rather than read: a draw touches only what it looks at.
std::unique_ptr<QuotesTable> readCache(const QString& dbDir, const QList<qint64>& stamp)
{
    auto f = std::make_unique<QFile>(cachePath(dbDir));
    if (stamp.isEmpty() || !f->open(QIODevice::ReadOnly))
        return nullptr;
    // The header is 8 bytes of magic, five stamp numbers of 8 bytes at 8 to 47, and the count at
    // 48 to 55: 56 in all.
    const QByteArray head = f->read(56);
    if (head.size() != 56 || !head.startsWith(QByteArrayView(kMagic, 8)))
        return nullptr;
    QList<qint64> cached;
    for (int i = 0; i < 5; ++i)
        cached << qFromLittleEndian<qint64>(head.constData() + 8 + 8 * i);
    const qint64 count = qFromLittleEndian<qint64>(head.constData() + 48);
    // The size must match exactly, so the mapping below covers each entry. An entry of 56 bytes
    // and a count of 3 need a file of 56 + 168 = 224 bytes.
    if (cached != stampPadded(stamp) || count < 0 ||
        f->size() != 56 + count * qint64(sizeof(QuotesIndexEntry)))
        return nullptr;
    // An empty table has nothing to map, yet it is a valid cached result and not a miss.
    if (count == 0)
        return std::make_unique<QuotesTable>(std::vector<QuotesIndexEntry>());
    const uchar* mapped = f->map(56, count * qint64(sizeof(QuotesIndexEntry)));
    if (!mapped)
        return nullptr;
    const auto* entries = reinterpret_cast<const QuotesIndexEntry*>(mapped);
    // The table takes over the QFile because destroying it would unmap the entries.
    return std::make_unique<QuotesTable>(std::move(f), entries, std::size_t(count));
}

void writeCache(const QString& dbDir, const QList<qint64>& stamp,
                const std::vector<QuotesIndexEntry>& entries)
{
    const QString path = cachePath(dbDir);
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    // QSaveFile puts the new content in place only at commit, so a reader does not meet a
    // half-written table.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    QByteArray head(kMagic, 8);
    head.resize(56);
    // Padded as in readCache, so a stamp of fewer than five numbers still compares equal when read
    // back.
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

// m_entries and m_count are taken from m_own, not from the moved-from parameter, so m_own must
// stay declared before them.
QuotesTable::QuotesTable(std::vector<QuotesIndexEntry> entries)
    : m_own(std::move(entries)), m_entries(m_own.data()), m_count(m_own.size())
{
}

QuotesTable::QuotesTable(std::unique_ptr<QFile> mapped, const QuotesIndexEntry* entries,
                         std::size_t count)
    : m_mapped(std::move(mapped)), m_entries(entries), m_count(count)
{
}

std::unique_ptr<QuotesTable> QuotesIndex(const QString& dbDir)
{
    const QString path = DatabaseFilePath(dbDir, DbFile::Quotes);
    // ReadQuoteAt opens this path directly, so the offsets are of use only when readers see this
    // very file with no overlay.
    if (DatabaseCommit::ReadPath(dbDir, DbFile::Quotes) != path ||
        !DatabaseCommit::ReadOverlay(dbDir, DbFile::Quotes).empty())
        return nullptr;
    const QList<qint64> stamp = FileStamp(path);
    if (auto cached = readCache(dbDir, stamp))
        return cached;
    std::vector<QuotesIndexEntry> entries;
    // Set through the pointer passed below; the callback copies it while its record is the current
    // one.
    qint64 at = 0;
    const FileReport r = ReadQuotesOneByOne(
        dbDir,
        [&](const QuoteRecord& q, QByteArrayView) {
            // Deleted records get no entry, so a table index is no record number: with live,
            // deleted, live, entry 1 is the third record.
            if (!q.isLive())
                return;
            QuotesIndexEntry& e = entries.emplace_back();
            e.offset = at;
            e.folderIds = q.FolderIds;
            e.rating = q.Rating;
            e.favorite = q.Favorite;
        },
        /*withTexts=*/false, &at);
    // The stamp taken before the pass must still hold after it. Testing before writeCache keeps a
    // partial or outdated table out of the cache.
    if (r.state != FileReport::State::Read || !r.problems.isEmpty() ||
        r.version != QLatin1String("v2.1") || FileStamp(path) != stamp)
        return nullptr;
    writeCache(dbDir, stamp, entries);
    return std::make_unique<QuotesTable>(std::move(entries));
}

std::optional<QuoteRecord> ReadQuoteAt(const QString& dbDir, qint64 offset)
{
    QFile f(DatabaseFilePath(dbDir, DbFile::Quotes));
    if (!f.open(QIODevice::ReadOnly) || !f.seek(offset))
        return std::nullopt;
    // The record's 520 bytes are followed by a 4-byte text length, so the text starts at offset +
    // 524.
    const QByteArray head = f.read(QuoteRecord::RecordSize + 4);
    if (head.size() != QuoteRecord::RecordSize + 4)
        return std::nullopt;
    QuoteRecord q = RecordImage::decodeQuote(head.first(QuoteRecord::RecordSize));
    const std::int32_t length =
        qFromLittleEndian<std::int32_t>(head.constData() + QuoteRecord::RecordSize);
    // The position is now the start of the text. In a file of 1000 bytes with the record at 400 it
    // is 924, so a length above 76 is refused before anything is allocated for it.
    if (length < 0 || length > f.size() - f.pos())
        return std::nullopt;
    q.Text = f.read(length);
    if (q.Text.size() != length)
        return std::nullopt;
    // A zero byte ends a text, as for every reader.
    if (const qsizetype zero = q.Text.indexOf('\0'); zero >= 0)
        q.Text.truncate(zero);
    // Keeps the stored length even if the text was cut: length 10 with a zero byte at 6 gives 6
    // bytes of Text and a TextLength of 10.
    q.TextLength = length;
    return q;
}
