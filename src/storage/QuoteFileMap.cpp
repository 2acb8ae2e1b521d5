/*
 * Keeps, for each slot of the quotation list it knows, where its entry stands in the quotes file,
 * so that a save can patch the file instead of writing it whole. A map comes from a whole write or
 * from a reading: startReading, then record for each entry in file order, then finishReading. plan
 * works out a patch and an Update without changing the map, and apply takes that Update over once
 * the patch is written. A text that changes length leaves a dead entry behind; sweep drops those
 * by writing the live entries to a fresh file.
 */
#include "QuoteFileMap.h"

#include "DatabaseFiles.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace
{

constexpr char kMovedMark[4] = {'P', 'B', 'm', 'v'};

// The place a record written again stands for; -1 when it carries none.
qint64 movedFrom(const QuoteRecord& q)
{
    if (std::memcmp(q.Reserved168.data(), kMovedMark, 4) != 0)
        return -1;
    return qFromLittleEndian<qint64>(q.Reserved168.data() + 4);
}

// The mark fills twelve reserved bytes: the four of kMovedMark, then the origin's file offset as a
// little-endian 64-bit number.
void markMoved(QuoteRecord& q, qint64 origin)
{
    std::memcpy(q.Reserved168.data(), kMovedMark, 4);
    qToLittleEndian<qint64>(origin, q.Reserved168.data() + 4);
}

void appendEntry(QByteArray& out, const QuoteRecord& q)
{
    out += SerializeQuoteEntry(q);
}

} // namespace

QuoteFileMap QuoteFileMap::afterWholeWriteShape(std::size_t n)
{
    QuoteFileMap m;
    // Offset -1 means the slot has no entry in the file; origin -1 means it stands for no other
    // place.
    m.m_offsets.assign(n, -1);
    m.m_lengths.assign(n, 0);
    m.m_origins.assign(n, -1);
    m.m_deleted.assign(n, 0);
    m.m_known = n;
    return m;
}

QuoteFileMap QuoteFileMap::afterWholeWrite(const QuoteList& quotes)
{
    const std::size_t n = quotes.size();
    QuoteFileMap m = afterWholeWriteShape(n);
    qint64 at = HeaderSize;
    for (std::size_t i = 0; i < n; ++i) {
        const QuoteRecord& q = quotes[i];
        // A deleted quotation gets no entry but keeps its slot, so slots and list indexes stay
        // equal.
        if (!q.isLive())
            continue;
        m.m_offsets[i] = at;
        m.m_lengths[i] = std::int32_t(q.Text.size());
        at += EntryOverhead + q.Text.size();
    }
    m.m_fileSize = at;
    return m;
}

// On false, patch and update may be half filled and must not be used. An index may stand in edited
// only once: the map does not change here, so a repeat would count its dead bytes twice.
bool QuoteFileMap::plan(const QuoteList& quotes, const std::vector<std::size_t>& edited,
                        DatabaseCommit::Patch& patch, Update& update) const
{
    if (!valid() || quotes.size() < m_known)
        return false;
    update = Update{};
    update.fileSize = m_fileSize;
    update.deadBytes = m_deadBytes;
    update.known = quotes.size();
    patch = DatabaseCommit::Patch{};
    patch.file = DbFile::Quotes;
    patch.expectedSize = m_fileSize;
    const auto appendRecord = [&](std::size_t i, qint64 origin) {
        const QuoteRecord& q = quotes[i];
        if (q.Text.size() > MaxQuoteTextBytes)
            return false;
        // The offset is taken before the entry is appended: with a file of 1000 bytes and 200
        // already waiting in append, this entry starts at 1200.
        update.entries.push_back(
            {i, m_fileSize + patch.append.size(), origin, std::int32_t(q.Text.size()), 0});
        if (origin < 0) {
            appendEntry(patch.append, q);
        } else {
            QuoteRecord moved = q;
            markMoved(moved, origin);
            appendEntry(patch.append, moved);
        }
        return true;
    };
    // The record where it stands, its mark now `deleted`.
    const auto mark = [&](std::size_t i, bool deleted) {
        (deleted ? patch.ones : patch.zeros).push_back(m_offsets[i]);
        (deleted ? update.marked : update.unmarked).push_back(i);
        update.deadBytes += (deleted ? 1 : -1) * (EntryOverhead + m_lengths[i]);
    };
    // The records are far apart in memory: the next ones are fetched ahead.
    constexpr std::size_t kAhead = 8;
    for (std::size_t k = 0; k < edited.size(); ++k) {
        if (k + kAhead < edited.size() && edited[k + kAhead] < quotes.size())
            __builtin_prefetch(&quotes[edited[k + kAhead]]);
        const std::size_t i = edited[k];
        if (i >= m_known)
            continue; // appended: written below
        const QuoteRecord& q = quotes[i];
        const qint64 offset = m_offsets[i];
        const bool wasDeleted = offset < 0 || m_deleted[i];
        if (!q.isLive()) {
            if (!wasDeleted)
                mark(i, true);
            continue;
        }
        if (wasDeleted) {
            // Live again (a deletion undone). With no entry left (the file
            // was swept since) only a whole write keeps its place in the list.
            if (offset < 0)
                return false;
            if (quotes.onlyMarkChanged(i)) {
                mark(i, false); // its entry holds it as it is but for the mark
                continue;
            }
            // The entry stops being dead if it is written over below. If the length changed too,
            // the addition further down cancels this, as the old entry stays dead.
            update.deadBytes -= EntryOverhead + m_lengths[i];
        }
        // Its entry is written over when the text keeps its length; otherwise
        // it is written anew with that place marked, so that it keeps its
        // place in the list.
        if (q.Text.size() == m_lengths[i]) {
            QByteArray entry;
            QuoteRecord same = q;
            // Records in memory carry no mark, since record() clears it. Without putting it back,
            // the next reading would leave this quotation at its later place in the list.
            if (m_origins[i] >= 0)
                markMoved(same, m_origins[i]);
            appendEntry(entry, same);
            patch.overwrites.emplace_back(offset, entry);
            update.entries.push_back({i, offset, m_origins[i], m_lengths[i], 0});
            continue;
        }
        // The first place is kept through repeated moves: a record moved from 500 to 900 and then
        // to 1500 still names 500, the place whose slot it takes on reading.
        const qint64 origin = m_origins[i] >= 0 ? m_origins[i] : offset;
        patch.ones.push_back(offset);
        update.deadBytes += EntryOverhead + m_lengths[i];
        if (!appendRecord(i, origin))
            return false;
    }
    for (std::size_t i = m_known; i < quotes.size(); ++i)
        if (quotes[i].isLive() && !appendRecord(i, -1))
            return false;
    update.fileSize = m_fileSize + patch.append.size();
    return true;
}

void QuoteFileMap::apply(const Update& update)
{
    if (update.fileSize < 0)
        return;
    // Slots new to the map start without an entry, and those of appended quotations that are not
    // live stay that way.
    m_offsets.resize(update.known, -1);
    m_lengths.resize(update.known, 0);
    m_origins.resize(update.known, -1);
    m_deleted.resize(update.known, 0);
    for (const Update::Entry& e : update.entries) {
        m_offsets[e.index] = e.offset;
        m_origins[e.index] = e.origin;
        m_lengths[e.index] = e.length;
        m_deleted[e.index] = e.deleted;
    }
    for (const std::size_t i : update.marked)
        m_deleted[i] = 1;
    for (const std::size_t i : update.unmarked)
        m_deleted[i] = 0;
    m_known = update.known;
    m_fileSize = update.fileSize;
    m_deadBytes = update.deadBytes;
}

void QuoteFileMap::startReading(qint64 fileSize, std::size_t expected)
{
    *this = QuoteFileMap();
    m_fileSize = fileSize;
    m_offsets.reserve(expected);
    m_lengths.reserve(expected);
    m_origins.reserve(expected);
    m_deleted.reserve(expected);
}

// Must be called in file order, once for each record that goes into the list given to
// finishReading, since slots are matched by index alone.
void QuoteFileMap::record(qint64 offset, QuoteRecord& q)
{
    m_offsets.push_back(offset);
    m_lengths.push_back(q.TextLength);
    m_deleted.push_back(q.Deleted != 0);
    m_origins.push_back(q.isLive() ? movedFrom(q) : -1);
    if (!q.isLive())
        m_deadBytes += EntryOverhead + std::max(0, q.TextLength);
    // Cleared only after movedFrom has read the mark; from here on m_origins alone holds the
    // origin.
    q.Reserved168.fill(0);
}

void QuoteFileMap::finishReading(std::vector<QuoteRecord>& list)
{
    m_known = list.size();
    // Offsets rise through the file: the place a record stands for is found
    // by a binary search, and must hold a deleted record.
    const std::vector<qint64> offsets = m_offsets;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const qint64 origin = m_origins[k];
        if (origin < 0)
            continue;
        const auto it = std::lower_bound(offsets.begin(), offsets.end(), origin);
        const auto j = std::size_t(it - offsets.begin());
        // The origin must be the exact start of an earlier, deleted record whose slot has not been
        // taken by another moved one. Otherwise the record stays where it was read.
        if (it == offsets.end() || *it != origin || j >= k || !m_deleted[j] ||
            m_offsets[j] != origin) {
            m_origins[k] = -1;
            continue;
        }
        // With entries at 100 (deleted), 300 and 700 (origin 100), slots 0 and 2 change places:
        // the live record comes first again and the deleted one goes last.
        std::swap(list[j], list[k]);
        std::swap(m_offsets[j], m_offsets[k]);
        std::swap(m_lengths[j], m_lengths[k]);
        std::swap(m_deleted[j], m_deleted[k]);
        m_origins[j] = origin;
        m_origins[k] = -1;
    }
}

QString QuoteFileMap::sweptPath(const QString& dbDir)
{
    return DatabaseFilePath(dbDir, DbFile::Quotes) + QStringLiteral(".swept");
}

SaveResult QuoteFileMap::sweep(const QString& dbDir, const QString& to, QuoteFileMap& swept) const
{
    // Emptied first, so a failure leaves an invalid map; swept must therefore not be this map
    // itself.
    swept = QuoteFileMap();
    QFile file(DatabaseFilePath(dbDir, DbFile::Quotes));
    if (!valid() || !file.open(QIODevice::ReadOnly))
        return {SaveResult::State::Failed, file.fileName(),
                valid() ? file.errorString() : QStringLiteral("the file was not read whole")};
    const qint64 size = file.size();
    const QByteArrayView header(FileHeaders::Quotes21);
    // base is null both when the size differs and when mapping fails, so the message below is
    // chosen by comparing the sizes again.
    const uchar* base = size == m_fileSize ? file.map(0, size) : nullptr;
    if (!base || !QByteArrayView(reinterpret_cast<const char*>(base), size).startsWith(header))
        return {SaveResult::State::Failed, file.fileName(),
                base || size != m_fileSize
                    ? QStringLiteral("the file changed on disk since it was read")
                    : file.errorString()};
    // Entries are written in list order, so no origins are needed and they stay -1. Dropped slots
    // keep offset -1, which makes plan refuse to bring them back by a patch.
    QuoteFileMap out = afterWholeWriteShape(m_known);
    const SaveResult r = SaveFromPieces(
        dbDir, DbFile::Quotes,
        [&](const PiecePut& put) {
            put(header);
            qint64 at = HeaderSize;
            static const char zeros[12] = {};
            for (std::size_t i = 0; i < m_known; ++i) {
                const qint64 offset = m_offsets[i];
                if (offset < 0 || m_deleted[i])
                    continue;
                const qint64 length = EntryOverhead + m_lengths[i];
                const char* entry = reinterpret_cast<const char*>(base) + offset;
                // The record must be the one the map has there: live, with its text's length.
                if (offset + length > size || entry[0] != 0 ||
                    qFromLittleEndian<std::int32_t>(entry + QuoteRecord::RecordSize) !=
                        m_lengths[i])
                    return QStringLiteral("the file changed on disk since it was read");
                // Bytes 168..179 (a record's mark) are written 0, as a whole write has them.
                put(QByteArrayView(entry, 168));
                put(QByteArrayView(zeros, 12));
                put(QByteArrayView(entry + 180, length - 180));
                out.m_offsets[i] = at;
                out.m_lengths[i] = m_lengths[i];
                at += length;
            }
            out.m_fileSize = at;
            return QString();
        },
        to);
    // The new map is handed over only once the file it describes has been written.
    if (r.state == SaveResult::State::Written)
        swept = std::move(out);
    return r;
}
