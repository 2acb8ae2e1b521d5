// The quotes file: its records read whole, one by one or into a list with
// the texts packed, and written from a list or rewritten from the file.

#include "FileFormat.h"
#include "LargeMemory.h"
#include "QuoteFileMap.h"
#include "TextArena.h"

using namespace FileFormat;

namespace
{

constexpr int kQuoteRecord21 = 520;
constexpr int kQuoteRecord20 = 272;
// Texts shorter than this are what every version of the program reads back;
// longer ones are taken in too, so that such a file stays readable.
constexpr std::int32_t kClassicTextLimit = 8000;

} // namespace

// ---- quotes ---------------------------------------------------------------------

namespace
{

// Keeps every record in a list, the texts packed in an arena.
class KeepAll
{
public:
    KeepAll(qint64 fileSize, int recordSize, QuoteFileMap* map) : m_texts(fileSize), m_map(map)
    {
        // Room for the most records a file of this size holds in practice:
        // no record moves while the list fills (a file of tiny texts only
        // makes it grow once or twice).
        const auto n = std::size_t(std::max<qint64>(0, fileSize / (recordSize + 64)));
        m_list.reserve(n);
        LargeMemory::AdviseHugePages(m_list.data(), m_list.capacity() * sizeof(QuoteRecord));
        if (m_map)
            m_map->startReading(fileSize, n);
    }
    static constexpr bool WantsTexts = true;
    QuoteRecord& start() { return m_list.emplace_back(); }
    void text(QuoteRecord& q, QByteArrayView bytes) { q.Text = m_texts.add(bytes); }
    void finish(QuoteRecord& q, qint64 at)
    {
        if (m_map)
            m_map->record(at, q);
    }
    QuoteList take()
    {
        if (m_map)
            m_map->finishReading(m_list);
        return QuoteList(std::move(m_list));
    }

private:
    std::vector<QuoteRecord> m_list;
    TextArena m_texts;
    QuoteFileMap* m_map;
};

// Hands each record on as it is read, with a view of its text in the read
// buffer (the record's own Text stays empty: nothing can keep the view).
class HandOn
{
public:
    HandOn(const QuoteVisitor& visit, bool texts, qint64* offset)
        : m_visit(visit), m_texts(texts), m_offset(offset)
    {
    }
    bool wantsTexts() const { return m_texts; }
    QuoteRecord& start()
    {
        m_text = QByteArrayView();
        return m_q;
    }
    void text(QuoteRecord&, QByteArrayView bytes) { m_text = bytes; }
    void finish(const QuoteRecord& q, qint64 at)
    {
        if (m_offset)
            *m_offset = at;
        if (m_visit)
            m_visit(q, m_text);
    }

private:
    const QuoteVisitor& m_visit;
    bool m_texts;
    qint64* m_offset;
    QByteArrayView m_text;
    QuoteRecord m_q;
};

template <typename Sink> bool wantsTexts(const Sink& sink)
{
    if constexpr (requires { Sink::WantsTexts; })
        return Sink::WantsTexts;
    else
        return sink.wantsTexts();
}

// The quotes file's header; false (and the report filled) when it is not one.
template <typename Source> bool readQuotesHeader(Source& src, FileReport& r, int& recordSize)
{
    const qint64 size = src.size();
    const qint64 headerSize = sizeOf(FileHeaders::Quotes21);
    const QByteArrayView head = src.need(headerSize);
    if (head.size() >= headerSize &&
        headerText(head, headerSize) == QByteArrayView(FileHeaders::Quotes20)) {
        recordSize = kQuoteRecord20;
        r.version = versionOf(FileHeaders::Quotes20);
    } else if (checkHeader(head, FileHeaders::Quotes21, r)) {
        recordSize = kQuoteRecord21;
        r.version = versionOf(FileHeaders::Quotes21);
    } else {
        r.fileSize = size;
        return false;
    }
    r.fileSize = size;
    src.consume(headerSize);
    return true;
}

// Reads the records after the header into `sink`; the report's state is
// left to the caller.
template <typename Source, typename Sink>
void readQuoteRecords(Source& src, int recordSize, Sink& sink, FileReport& r,
                      const LoadProgress& progress)
{
    const qint64 size = src.size();
    const bool texts = wantsTexts(sink);
    int count = 0;
    int longTexts = 0;
    constexpr qint64 kProgressStep = 8 << 20;
    qint64 nextProgress = kProgressStep;
    while (src.position() < size && !src.failed()) {
        if (progress && src.position() >= nextProgress) {
            progress(src.position(), size);
            nextProgress = src.position() + kProgressStep;
        }
        const qint64 available = size - src.position();
        if (available < recordSize)
            r.problems << QStringLiteral("The last quotation is cut short (%1 of %2 bytes).")
                              .arg(available)
                              .arg(recordSize);
        const qint64 recordBytes = std::min<qint64>(available, recordSize);
        const qint64 recordAt = src.position();
        QuoteRecord& q = sink.start();
        RecordImage::decodeQuoteInto(upTo(src, recordBytes), q);
        src.consume(recordBytes);
        ++count;

        std::int32_t length = 0;
        if (size - src.position() >= 4) {
            const QByteArrayView raw = upTo(src, 4);
            length = raw.size() == 4 ? readInt32(raw, 0) : 0;
            src.consume(4);
        } else if (available >= recordSize) {
            r.problems << QStringLiteral("The last quotation is cut short before its text length.");
            src.consume(size - src.position());
        }
        q.TextLength = length;
        qint64 take = 0;
        if (length < 0) {
            r.problems << QStringLiteral("Quotation %1 has a text length below zero (%2).")
                              .arg(count)
                              .arg(length);
        } else if (length > 0) {
            take = std::min<qint64>(length, size - src.position());
            if (take < length)
                r.problems << QStringLiteral("The text of the last quotation is cut short "
                                             "(%1 of %2 bytes).")
                                  .arg(take)
                                  .arg(length);
            if (length >= kClassicTextLimit)
                ++longTexts;
            if (texts) {
                // A zero byte ends the text; what follows it is not read back.
                const QByteArrayView text = upTo(src, take);
                const void* zero = std::memchr(text.data(), 0, std::size_t(text.size()));
                sink.text(q,
                          zero ? text.first(static_cast<const char*>(zero) - text.data()) : text);
            }
        }
        r.tombstones += q.Deleted != 0;
        sink.finish(q, recordAt); // before the text's bytes are consumed: they may be reused then
        if (texts)
            src.consume(take);
        else
            src.skip(take);
    }
    if (src.failed()) {
        r.state = FileReport::State::Unreadable;
        r.problems.clear();
        r.problems << QStringLiteral("The file cannot be read to its end.");
        return;
    }
    if (longTexts)
        r.notes << QStringLiteral("%1 quotation text(s) of 8000 bytes or more.").arg(longTexts);
    r.records = count;
    r.state = FileReport::State::Read;
}

template <typename Source>
FileReport parseQuotesFrom(Source& src, QuoteList& out, const LoadProgress& progress,
                           QuoteFileMap* map = nullptr)
{
    FileReport r;
    int recordSize = 0;
    if (map)
        map->invalidate();
    if (!readQuotesHeader(src, r, recordSize))
        return r;
    // Only a current file read whole can be changed in place. The map also
    // puts records written again back in their places.
    QuoteFileMap own;
    QuoteFileMap* keep = recordSize == kQuoteRecord21 ? (map ? map : &own) : nullptr;
    KeepAll sink(src.size(), recordSize, keep);
    readQuoteRecords(src, recordSize, sink, r, progress);
    if (r.state == FileReport::State::Read)
        out = sink.take();
    if (keep && (r.state != FileReport::State::Read || !r.problems.isEmpty()))
        keep->invalidate();
    return r;
}

} // namespace

FileReport ParseQuotes(QByteArrayView bytes, QuoteList& out, const LoadProgress& progress)
{
    WholeBytes src(bytes);
    return parseQuotesFrom(src, out, progress);
}

namespace
{
// One live quotation as the file holds it: record, text length, text.
// The reserved bytes 168..179 are written 0, as the format has them, but
// for a record written again where it changed (`keepMark`: see QuoteFileMap).
void writeQuote(const QuoteRecord& q, QByteArrayView text, Output& out, bool keepMark = false)
{
    // The file keeps a text's length in 32 bits: a longer text would wrap it
    // and garble every record after it.
    if (text.size() > MaxQuoteTextBytes) {
        out.abandon(QStringLiteral("a quotation's text of %1 bytes is longer than a quotation can "
                                   "hold (%2 bytes)")
                        .arg(text.size())
                        .arg(MaxQuoteTextBytes));
        return;
    }
    const auto length = std::int32_t(text.size());
    char* image = out.grow(kQuoteRecord21);
    RecordImage::encodeInto(q, image, length);
    if (!keepMark)
        std::memset(image + 168, 0, 12);
    out.appendInt32(length);
    out.append(text);
}

void writeQuotes(const QuoteList& quotes, Output& out)
{
    out.append(FileHeaders::Quotes21);
    for (const auto& q : quotes)
        if (q.isLive())
            writeQuote(q, q.Text, out);
}
} // namespace

QByteArray SerializeQuoteEntry(const QuoteRecord& q)
{
    Output out;
    out.reserve(kQuoteRecord21 + 4 + q.Text.size());
    writeQuote(q, q.Text, out, /*keepMark=*/true);
    return out.take();
}

QByteArray SerializeQuotes(const QuoteList& quotes)
{
    qint64 total = sizeOf(FileHeaders::Quotes21);
    for (const auto& q : quotes)
        if (q.isLive())
            total += kQuoteRecord21 + 4 + q.Text.size();
    Output out;
    out.reserve(total);
    writeQuotes(quotes, out);
    return out.take();
}

FileReport LoadQuotes(const QString& dbDir, QuoteList& out, const LoadProgress& progress,
                      QuoteFileMap* map)
{
    // The quotes file is by far the largest: read in pieces, never held whole.
    return readInChunks(dbDir, DbFile::Quotes, [&](ChunkedFile& src, FileReport& r, bool asItIs) {
        r = parseQuotesFrom(src, out, progress, asItIs ? map : nullptr);
        // Read through an unfinished change, the file is not what was read:
        // it is written whole next.
        if (map && !asItIs)
            map->invalidate();
    });
}

FileReport ReadQuotesOneByOne(const QString& dbDir, const QuoteVisitor& visit, bool withTexts,
                              qint64* recordOffset)
{
    return readInChunks(dbDir, DbFile::Quotes, [&](ChunkedFile& src, FileReport& r, bool) {
        int recordSize = 0;
        if (readQuotesHeader(src, r, recordSize)) {
            HandOn sink(visit, withTexts, recordOffset);
            readQuoteRecords(src, recordSize, sink, r, {});
        }
    });
}

SaveResult SaveQuotes(const QString& dbDir, const QuoteList& quotes, const QString& to)
{
    return saveFile(
        dbDir, DbFile::Quotes, [&quotes](Output& out) { writeQuotes(quotes, out); }, to);
}

SaveResult RewriteQuotes(const QString& dbDir, const QuoteVisitor& visit, FileReport& read,
                         const QString& to)
{
    return saveFile(
        dbDir, DbFile::Quotes,
        [&](Output& out) {
            out.append(FileHeaders::Quotes21);
            read = ReadQuotesOneByOne(dbDir, [&](const QuoteRecord& q, QByteArrayView text) {
                if (visit)
                    visit(q, text);
                if (q.isLive())
                    writeQuote(q, text, out); // a record written again keeps no mark
            });
            if (read.isUnreadable())
                out.abandon(read.problems.join(QLatin1Char(' ')));
        },
        to);
}
