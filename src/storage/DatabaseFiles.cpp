#include "DatabaseFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include "DatabaseCommit.h"
#include "LargeMemory.h"
#include "QuoteFileMap.h"
#include "TextArena.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <linux/fs.h>
#endif
#endif

namespace
{

constexpr int kQuoteRecord21 = 520;
constexpr int kQuoteRecord20 = 272;
// Texts shorter than this are what every version of the program reads back;
// longer ones are taken in too, so that such a file stays readable.
constexpr std::int32_t kClassicTextLimit = 8000;
// A cut author record is kept when it still holds its id.
constexpr int kAuthorKeepBytes = 8;
// A cut folder record is kept when it still holds its name and level.
constexpr int kFolderKeepBytes = 100;

qint64 sizeOf(const char* header)
{
    return qint64(std::strlen(header));
}

// The header as text up to its first zero byte.
QByteArrayView headerText(QByteArrayView bytes, qint64 length)
{
    QByteArrayView head = bytes.first(std::min<qint64>(length, bytes.size()));
    const qsizetype zero = head.indexOf('\0');
    return zero < 0 ? head : head.first(zero);
}

// Shared checks before any record: returns false (and fills the report) when
// the file cannot be read at all.
bool checkHeader(QByteArrayView bytes, const char* expected, FileReport& r)
{
    r.fileSize = bytes.size();
    const qint64 headerSize = sizeOf(expected);
    if (bytes.size() < headerSize) {
        r.state = FileReport::State::Unreadable;
        r.problems << (bytes.isEmpty()
                           ? QStringLiteral("The file is empty.")
                           : QStringLiteral("The file is too short to hold its header."));
        return false;
    }
    if (headerText(bytes, headerSize) != QByteArrayView(expected)) {
        r.state = FileReport::State::Unreadable;
        r.problems << QStringLiteral("The file does not start with a header this program knows "
                                     "(a foreign file or one from a newer version).");
        return false;
    }
    return true;
}

QString versionOf(const char* header)
{
    return QString::fromLatin1(header).section(QLatin1Char(' '), 3, 3);
}

std::int32_t readInt32(QByteArrayView bytes, qint64 pos)
{
    return qFromLittleEndian<std::int32_t>(bytes.data() + pos);
}

// Collects the bytes of a file; when given a destination it hands them on in
// chunks, so a large file is never held whole in memory while it is saved.
class Output
{
public:
    using Destination = std::function<bool(QByteArrayView)>;
    explicit Output(Destination destination = {}) : m_destination(std::move(destination))
    {
        if (m_destination)
            m_buffer.reserve(kChunk + 64 * 1024);
    }

    char* grow(qsizetype n)
    {
        if (m_destination && m_buffer.size() >= kChunk)
            flush();
        const qsizetype old = m_buffer.size();
        m_buffer.resize(old + n);
        return m_buffer.data() + old;
    }
    void append(QByteArrayView bytes)
    {
        m_buffer.append(bytes);
        if (m_destination && m_buffer.size() >= kChunk)
            flush();
    }
    void reserve(qint64 n) { m_buffer.reserve(n); }
    void appendInt32(std::int32_t v) { qToLittleEndian(v, grow(4)); }
    template <typename Record> void appendRecord(const Record& r)
    {
        RecordImage::encodeInto(r, grow(Record::RecordSize));
    }
    // Gives up: the bytes must not replace anything (the reason says why).
    void abandon(const QString& reason)
    {
        if (m_abandoned.isEmpty())
            m_abandoned = reason;
    }
    const QString& abandoned() const { return m_abandoned; }
    // Hands on what is left; false when the destination failed at any point.
    bool finish()
    {
        flush();
        return !m_failed;
    }
    QByteArray take() { return std::move(m_buffer); }

private:
    static constexpr qsizetype kChunk = 1 << 20;
    void flush()
    {
        if (!m_destination || m_buffer.isEmpty())
            return;
        if (!m_failed && !m_destination(m_buffer))
            m_failed = true;
        m_buffer.resize(0);
    }

    Destination m_destination;
    QByteArray m_buffer;
    bool m_failed = false;
    QString m_abandoned;
};

} // namespace

// ---- quotes ---------------------------------------------------------------------

namespace
{

// The bytes of a file in memory, read front to back.
class WholeBytes
{
public:
    explicit WholeBytes(QByteArrayView bytes) : m_bytes(bytes) {}
    qint64 size() const { return m_bytes.size(); }
    qint64 position() const { return m_pos; }
    // At least `n` bytes from the position on, fewer at the end.
    QByteArrayView need(qint64 n) { return m_bytes.sliced(m_pos, std::min(n, size() - m_pos)); }
    void consume(qint64 n) { m_pos += n; }
    void skip(qint64 n) { m_pos += n; }
    bool failed() const { return false; }

private:
    QByteArrayView m_bytes;
    qint64 m_pos = 0;
};

// Small enough to stay in the processor's cache between reading and parsing,
// as `cat` reads; a longer text makes the buffer grow to hold it.
qint64 g_chunkSize = 256 << 10;

// A file read front to back in pieces into one reused buffer that holds only
// what is not consumed yet, so that a large file is never held whole besides
// what is made of it (and a read error is an error, not a crash of a mapping).
class ChunkedFile
{
public:
    // With an overlay, the file is read as it was before an unfinished patch.
    explicit ChunkedFile(QFile& file, DatabaseCommit::Overlay overlay = {})
        : m_file(file), m_size(overlay.empty() ? file.size() : std::min(file.size(), overlay.size)),
          m_overlay(std::move(overlay))
    {
    }
    qint64 size() const { return m_size; }
    qint64 position() const { return m_base + m_start; }
    QByteArrayView need(qint64 n)
    {
        n = std::min(n, m_size - position());
        const qint64 held = m_end - m_start;
        if (held < n && !m_failed) {
            // The unconsumed tail moves to the front of the same buffer, which
            // is then filled up.
            const qint64 want = std::min(std::max(n, g_chunkSize), m_size - position());
            // (No copy of nothing: the first buffer is still null then.)
            if (want > m_capacity) {
                std::unique_ptr<char[]> larger(new char[std::size_t(want)]);
                if (held > 0)
                    std::memcpy(larger.get(), m_buffer.get() + m_start, std::size_t(held));
                m_buffer = std::move(larger);
                m_capacity = want;
            } else if (held > 0) {
                std::memmove(m_buffer.get(), m_buffer.get() + m_start, std::size_t(held));
            }
            m_base += m_start;
            m_start = 0;
            m_end = held;
            while (m_end < want) {
                const qint64 r = m_file.read(m_buffer.get() + m_end, want - m_end);
                if (r <= 0) {
                    m_failed = true;
                    break;
                }
                layOver(m_base + m_end, m_buffer.get() + m_end, r);
                m_end += r;
            }
            n = std::min(n, m_end);
        }
        return QByteArrayView(m_buffer.get() + m_start, n);
    }
    void consume(qint64 n) { m_start += n; }
    // Consumes `n` bytes that need not be read (no further than the end).
    void skip(qint64 n)
    {
        const qint64 held = m_end - m_start;
        if (n <= held) {
            m_start += n;
            return;
        }
        m_base += m_end + (n - held);
        m_start = m_end = 0;
        if (!m_failed && !m_file.seek(m_base))
            m_failed = true;
    }
    bool failed() const { return m_failed; }

private:
    // The overlay's bytes where they meet the `n` bytes read at `position`.
    void layOver(qint64 position, char* into, qint64 n) const
    {
        for (const auto& [offset, bytes] : m_overlay.regions) {
            const qint64 from = std::max(offset, position);
            const qint64 to = std::min(offset + bytes.size(), position + n);
            if (from < to)
                std::memcpy(into + (from - position), bytes.constData() + (from - offset),
                            std::size_t(to - from));
        }
    }

    QFile& m_file;
    qint64 m_size;
    DatabaseCommit::Overlay m_overlay;
    std::unique_ptr<char[]> m_buffer;
    qint64 m_capacity = 0;
    qint64 m_base = 0;  // file position of the buffer's first byte
    qint64 m_start = 0; // consumed bytes at the buffer's front
    qint64 m_end = 0;   // bytes read into the buffer
    bool m_failed = false;
};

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

// The next `n` bytes, fewer only when the file failed to read.
template <typename Source> QByteArrayView upTo(Source& src, qint64 n)
{
    const QByteArrayView bytes = src.need(n);
    return bytes.first(std::min<qint64>(n, bytes.size()));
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

// ---- authors --------------------------------------------------------------------

namespace
{

template <typename Source> FileReport parseAuthorsFrom(Source& src, AuthorList& out)
{
    FileReport r;
    const qint64 size = src.size();
    const qint64 headerSize = sizeOf(FileHeaders::Authors);
    const bool known = checkHeader(src.need(headerSize), FileHeaders::Authors, r);
    r.fileSize = size;
    if (!known)
        return r;
    r.version = versionOf(FileHeaders::Authors);
    src.consume(headerSize);
    AuthorList list;
    list.reserve(int((size - headerSize) / AuthorRecord::RecordSize));
    LargeMemory::AdviseHugePages(const_cast<AuthorRecord*>(list.items().data()),
                                 list.items().capacity() * sizeof(AuthorRecord));
    QHash<std::int32_t, int> seen;
    while (src.position() < size && !src.failed()) {
        const qint64 available = size - src.position();
        if (available < AuthorRecord::RecordSize) {
            r.problems << QStringLiteral("The last author is cut short (%1 of %2 bytes)%3.")
                              .arg(available)
                              .arg(AuthorRecord::RecordSize)
                              .arg(available >= kAuthorKeepBytes
                                       ? QStringLiteral("; kept as far as it goes")
                                       : QStringLiteral("; left out"));
            if (available < kAuthorKeepBytes)
                break;
        }
        const qint64 recordBytes = std::min<qint64>(available, AuthorRecord::RecordSize);
        AuthorRecord a = RecordImage::decodeAuthor(upTo(src, recordBytes));
        src.consume(recordBytes);
        if (a.isLive() && seen.contains(a.AuthorId))
            r.problems << QStringLiteral("Authors %1 and %2 share the id %3.")
                              .arg(seen.value(a.AuthorId) + 1)
                              .arg(list.size() + 1)
                              .arg(a.AuthorId);
        else if (a.isLive())
            seen.insert(a.AuthorId, list.size());
        r.tombstones += a.Deleted != 0;
        list.append(a);
    }
    if (src.failed()) {
        r.state = FileReport::State::Unreadable;
        r.problems.clear();
        r.problems << QStringLiteral("The file cannot be read to its end.");
        return r;
    }
    r.records = list.size();
    r.state = FileReport::State::Read;
    out = std::move(list);
    return r;
}

} // namespace

FileReport ParseAuthors(QByteArrayView bytes, AuthorList& out)
{
    WholeBytes src(bytes);
    return parseAuthorsFrom(src, out);
}

namespace
{
void writeAuthors(const AuthorList& authors, Output& out)
{
    out.append(FileHeaders::Authors);
    for (const auto& a : authors.items())
        if (a.isLive())
            out.appendRecord(a);
}
} // namespace

QByteArray SerializeAuthors(const AuthorList& authors)
{
    Output out;
    out.reserve(sizeOf(FileHeaders::Authors) +
                qint64(authors.size()) * AuthorRecord::RecordSize);
    writeAuthors(authors, out);
    return out.take();
}

// ---- folders --------------------------------------------------------------------

namespace
{

// Places a record in the tree being rebuilt, after `previous` (standing at
// `depth`, which is updated to the depth of the node that took the record).
FolderNode* placeFolder(FolderTree& tree, FolderNode* previous, int& depth,
                        const FolderRecord& d)
{
    if (!previous) {
        depth = 0;
        return tree.insert(nullptr, d);
    }
    const int level = d.Level;
    const int p = depth;
    if (level == p)
        return tree.insert(previous->parent(), d);
    if (level == p + 1) {
        depth = p + 1;
        return tree.insert(previous, d);
    }
    if (level < p) {
        FolderNode* n = previous->parent();
        int nDepth = p - 1;
        while (n && nDepth > level) {
            n = n->parent();
            --nDepth;
        }
        depth = level;
        return tree.insert(n ? n->parent() : nullptr, d);
    }
    // A jump of more than one level: the previous node takes the record.
    tree.edit(previous) = d;
    previous->setExpanded(d.Expanded != 0);
    return previous;
}

} // namespace

FileReport ParseFolders(QByteArrayView bytes, FolderTree& tree, std::int32_t& nextFolderId)
{
    FileReport r;
    if (!checkHeader(bytes, FileHeaders::Folders, r))
        return r;
    r.version = versionOf(FileHeaders::Folders);
    const qint64 headerSize = sizeOf(FileHeaders::Folders);

    tree.clear();
    nextFolderId = Database::FirstNextFolderId;
    FolderNode* previous = nullptr;
    int previousDepth = 0;
    for (qint64 pos = headerSize; pos < bytes.size(); pos += FolderRecord::RecordSize) {
        const qint64 available = bytes.size() - pos;
        if (available < FolderRecord::RecordSize) {
            r.problems << QStringLiteral("The last folder is cut short (%1 of %2 bytes)%3.")
                              .arg(available)
                              .arg(FolderRecord::RecordSize)
                              .arg(available >= kFolderKeepBytes
                                       ? QStringLiteral("; kept as far as it goes")
                                       : QStringLiteral("; left out"));
            if (available < kFolderKeepBytes)
                break;
        }
        FolderRecord d = RecordImage::decodeFolder(
            bytes.sliced(pos, std::min<qint64>(available, FolderRecord::RecordSize)));
        const int index = r.records + 1;
        if (d.Level < 0) {
            r.problems
                << QStringLiteral(
                       "Folder %1 has a level below zero (%2); it was placed at the top level.")
                       .arg(index)
                       .arg(d.Level);
            d.Level = 0;
        } else if (previous ? d.Level > previousDepth + 1 : d.Level > 0) {
            r.problems << QStringLiteral("Folder %1 jumps from level %2 to level %3%4.")
                              .arg(index)
                              .arg(previous ? previousDepth : 0)
                              .arg(d.Level)
                              .arg(previous ? QStringLiteral("; it replaced the folder before it")
                                            : QString());
        }
        previous = placeFolder(tree, previous, previousDepth, d);
        if (d.FolderId > 0 && d.FolderId > nextFolderId)
            nextFolderId = d.FolderId;
        ++r.records;
    }
    r.state = FileReport::State::Read;
    return r;
}

namespace
{
// The stored expanded state and level of a node are refreshed from the tree.
FolderRecord refreshedPayload(const FolderNode& node, int depth)
{
    FolderRecord d = node.data();
    d.Expanded = node.isExpanded() ? 1 : 0;
    d.Level = depth;
    return d;
}

void writeFolders(const FolderTree& tree, Output& out)
{
    out.append(FileHeaders::Folders);
    tree.forEachPreOrder(
        [&out](FolderNode* n, int depth) { out.appendRecord(refreshedPayload(*n, depth)); });
}
} // namespace

QByteArray SerializeFolders(const FolderTree& tree)
{
    Output out;
    writeFolders(tree, out);
    return out.take();
}

QByteArray SaveFolderNode(const FolderNode& node)
{
    return QByteArray(FileHeaders::FolderNode) +
           RecordImage::encode(refreshedPayload(node, node.depth()));
}

bool LoadFolderNode(QByteArrayView record, FolderRecord& out)
{
    const qint64 headerSize = sizeOf(FileHeaders::FolderNode);
    if (record.size() < headerSize + FolderRecord::RecordSize ||
        headerText(record, headerSize) != QByteArrayView(FileHeaders::FolderNode)) {
        out = RecordImage::decodeFolder(QByteArrayView());
        return false;
    }
    // Any trailing data after the record (a length and bytes) is ignored.
    out = RecordImage::decodeFolder(record.sliced(headerSize, FolderRecord::RecordSize));
    return true;
}

// ---- files ----------------------------------------------------------------------

QString CanonicalFileName(DbFile file)
{
    switch (file) {
    case DbFile::Quotes:
        return QStringLiteral("Quotes.pbd");
    case DbFile::Authors:
        return QStringLiteral("Authors.pbd");
    case DbFile::Folders:
        return QStringLiteral("Categories.pbd");
    }
    return {};
}

QString DatabaseFilePath(const QString& dbDir, DbFile file)
{
    const QString canonical = CanonicalFileName(file);
    QDir dir(dbDir);
    if (dir.exists(canonical))
        return dir.filePath(canonical);
    const QString lower = canonical.toLower();
    if (dir.exists(lower))
        return dir.filePath(lower);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names)
        if (name.compare(canonical, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return dir.filePath(canonical);
}

namespace
{

// Opens a file of a database; a file that cannot be opened is unreadable.
bool openForReading(QFile& f, FileReport& r)
{
    if (!f.exists())
        return false; // Missing
    // A pipe, a device or a directory in a file's place is not read (opening
    // a pipe would wait for ever for its writer).
    if (!QFileInfo(f.fileName()).isFile()) {
        r.state = FileReport::State::Unreadable;
        r.problems << QStringLiteral("It is not a regular file.");
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        r.state = FileReport::State::Unreadable;
        r.fileSize = f.size();
        r.problems << QStringLiteral("The file cannot be opened: %1.").arg(f.errorString());
        return false;
    }
    return true;
}

// Reads a small file whole and hands its bytes to `parse`.
template <typename Parse> FileReport loadFile(const QString& dbDir, DbFile which, Parse parse)
{
    FileReport r;
    r.path = DatabaseCommit::ReadPath(dbDir, which);
    QFile f(r.path);
    if (!openForReading(f, r))
        return r;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        r.state = FileReport::State::Unreadable;
        r.problems << QStringLiteral("The file cannot be read: %1.").arg(f.errorString());
        return r;
    }
    r = parse(QByteArrayView(bytes));
    r.path = f.fileName();
    return r;
}

qint64 g_failAfter = -1;

// The system's reason for the last failed call, in its own words ("No space
// left on device"); Qt's text for some failures is only "Unknown error".
QString systemReason(int err, const QFileDevice& file)
{
    if (err != 0)
        return QString::fromLocal8Bit(std::strerror(err));
    const QString qt = file.errorString();
    return qt.isEmpty() ? QStringLiteral("Unknown error") : qt;
}

// Writes through a temporary file that replaces `path` only when every byte
// was written and reached the disk; otherwise the old file stays as it was
// and no temporary file is left. The file is unbuffered, so a full disk is
// reported by the write that meets it, and the data is synced before the
// rename, so that an error the system reports late is seen too.
bool writeAtomically(const QString& path, const std::function<void(Output&)>& produce,
                     QString* error)
{
    QSaveFile file(path);
    auto fail = [&](const QString& reason) {
        file.cancelWriting();
        if (error)
            *error = reason;
        return false;
    };
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(systemReason(errno, file));
    qint64 written = 0;
    bool injected = false;
    QString reason;
    Output out([&](QByteArrayView chunk) {
        if (g_failAfter >= 0 && written + chunk.size() > g_failAfter) {
            // The injected failure behaves like a write the system accepted
            // and could not keep: it only shows when the data is flushed.
            injected = true;
            return true;
        }
        errno = 0;
        if (file.write(chunk.data(), chunk.size()) != chunk.size()) {
            reason = systemReason(errno, file);
            return false;
        }
        written += chunk.size();
        return true;
    });
    produce(out);
    if (!out.abandoned().isEmpty())
        return fail(out.abandoned());
    if (!out.finish())
        return fail(reason);
    errno = 0;
    if (injected)
        return fail(QString::fromLocal8Bit(std::strerror(ENOSPC)));
    if (!file.flush())
        return fail(systemReason(errno, file));
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0)
        return fail(systemReason(errno, file));
#endif
    if (!file.commit()) {
        if (error)
            *error = systemReason(errno, file);
        return false;
    }
    // The new name must survive a power cut too. The file is in place by now,
    // so a failure here is not one of the write.
    SyncDirectory(QFileInfo(path).absolutePath());
    return true;
}

SaveResult saveFile(const QString& dbDir, DbFile which, const std::function<void(Output&)>& produce,
                    const QString& to)
{
    SaveResult result;
    result.path = to.isEmpty() ? DatabaseFilePath(dbDir, which) : to;
    if (!QFileInfo(dbDir).isDir()) {
        result.state = SaveResult::State::NoDirectory;
        return result;
    }
    if (!writeAtomically(result.path, produce, &result.error))
        result.state = SaveResult::State::Failed;
    return result;
}

} // namespace

FileReport LoadQuotes(const QString& dbDir, QuoteList& out, const LoadProgress& progress,
                      QuoteFileMap* map)
{
    // The quotes file is by far the largest: read in pieces, never held whole.
    FileReport r;
    r.path = DatabaseCommit::ReadPath(dbDir, DbFile::Quotes);
    QFile f(r.path);
    if (!openForReading(f, r))
        return r;
    DatabaseCommit::Overlay overlay = DatabaseCommit::ReadOverlay(dbDir, DbFile::Quotes);
    // Read through an unfinished change, the file is not what was read: it
    // is written whole next.
    const bool asItIs = overlay.empty() && r.path == DatabaseFilePath(dbDir, DbFile::Quotes);
    ChunkedFile src(f, std::move(overlay));
    r = parseQuotesFrom(src, out, progress, asItIs ? map : nullptr);
    if (map && !asItIs)
        map->invalidate();
    r.path = f.fileName();
    return r;
}

FileReport ReadQuotesOneByOne(const QString& dbDir, const QuoteVisitor& visit, bool withTexts,
                              qint64* recordOffset)
{
    FileReport r;
    r.path = DatabaseCommit::ReadPath(dbDir, DbFile::Quotes);
    QFile f(r.path);
    if (!openForReading(f, r))
        return r;
    ChunkedFile src(f, DatabaseCommit::ReadOverlay(dbDir, DbFile::Quotes));
    int recordSize = 0;
    if (readQuotesHeader(src, r, recordSize)) {
        HandOn sink(visit, withTexts, recordOffset);
        readQuoteRecords(src, recordSize, sink, r, {});
    }
    r.path = f.fileName();
    return r;
}

void SetReadChunkForTesting(qint64 bytes)
{
    g_chunkSize = bytes > 0 ? bytes : 256 << 10;
}

FileReport LoadAuthors(const QString& dbDir, AuthorList& out)
{
    FileReport r;
    r.path = DatabaseCommit::ReadPath(dbDir, DbFile::Authors);
    QFile f(r.path);
    if (!openForReading(f, r))
        return r;
    ChunkedFile src(f, DatabaseCommit::ReadOverlay(dbDir, DbFile::Authors));
    r = parseAuthorsFrom(src, out);
    if (src.failed())
        r.problems =
            QStringList{QStringLiteral("The file cannot be read: %1.").arg(f.errorString())};
    r.path = f.fileName();
    return r;
}

FileReport LoadFolders(const QString& dbDir, FolderTree& tree, std::int32_t& nextFolderId)
{
    return loadFile(dbDir, DbFile::Folders,
                    [&](QByteArrayView b) { return ParseFolders(b, tree, nextFolderId); });
}

SaveResult SaveQuotes(const QString& dbDir, const QuoteList& quotes, const QString& to)
{
    return saveFile(
        dbDir, DbFile::Quotes, [&quotes](Output& out) { writeQuotes(quotes, out); }, to);
}

SaveResult RewriteQuotes(const QString& dbDir, const FileReport& expected, const QString& to)
{
    return saveFile(
        dbDir, DbFile::Quotes,
        [&](Output& out) {
            out.append(FileHeaders::Quotes21);
            const FileReport r =
                ReadQuotesOneByOne(dbDir, [&out](const QuoteRecord& q, QByteArrayView text) {
                    if (q.isLive())
                        writeQuote(q, text, out); // a record written again keeps no mark
                });
            if (r.state != expected.state || r.records != expected.records ||
                r.problems != expected.problems)
                out.abandon(r.isUnreadable()
                                ? r.problems.join(QLatin1Char(' '))
                                : QStringLiteral("The file changed while it was read."));
        },
        to);
}

SaveResult SaveAuthors(const QString& dbDir, const AuthorList& authors, const QString& to)
{
    return saveFile(
        dbDir, DbFile::Authors, [&authors](Output& out) { writeAuthors(authors, out); }, to);
}

SaveResult SaveFolders(const QString& dbDir, const FolderTree& tree, const QString& to)
{
    return saveFile(
        dbDir, DbFile::Folders, [&tree](Output& out) { writeFolders(tree, out); }, to);
}

SaveResult SaveFromPieces(const QString& dbDir, DbFile file,
                          const std::function<QString(const PiecePut& put)>& fill,
                          const QString& to)
{
    return saveFile(
        dbDir, file,
        [&fill](Output& out) {
            const QString problem = fill([&out](QByteArrayView piece) { out.append(piece); });
            if (!problem.isEmpty())
                out.abandon(problem);
        },
        to);
}

void SetWriteFailureAfterForTesting(qint64 bytes)
{
    g_failAfter = bytes;
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    return writeAtomically(
        path, [&bytes](Output& out) { out.append(bytes); }, error);
}

// Copies `from` to the new file `to` in pieces and syncs it. Whatever had the
// name `to` is removed first (a symbolic link as a link, never followed), and
// `to` is made anew.
bool CopyFileSynced(const QString& from, const QString& to, QString* error)
{
    QFile::remove(to);
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(from, in.errorString());
        return false;
    }
    QFile out(to);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        *error = QStringLiteral("cannot write %1: %2").arg(to, ReasonOf(out));
        return false;
    }
#ifdef FICLONE
    // Where the file system can share the blocks (btrfs, XFS), the copy is a
    // clone: instant, and no room taken until either file changes.
    if (::ioctl(out.handle(), FICLONE, in.handle()) == 0) {
        errno = 0;
        if (SyncFile(out))
            return true;
        *error = QStringLiteral("cannot write %1: %2").arg(to, ReasonOf(out));
        return false;
    }
#endif
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0) {
            *error = QStringLiteral("cannot read %1: %2").arg(from, in.errorString());
            return false;
        }
        if (n == 0)
            break;
        errno = 0;
        if (out.write(buffer.constData(), n) != n) {
            *error = QStringLiteral("cannot write %1: %2").arg(to, ReasonOf(out));
            return false;
        }
    }
    errno = 0;
    if (!SyncFile(out)) {
        *error = QStringLiteral("cannot write %1: %2").arg(to, ReasonOf(out));
        return false;
    }
    return true;
}

// Removes `path` and, when it is a directory, what it holds; a symbolic link
// is removed as a link, never followed (a link in the backups must not empty
// the folder it points to).
void RemoveTree(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir()) {
        QFile::remove(path);
        return;
    }
    const QDir dir(path);
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        RemoveTree(dir.filePath(name));
    QDir().rmdir(path);
}

QString ReasonOf(const QFileDevice& f)
{
    const int err = errno;
    if (err != 0)
        return QString::fromLocal8Bit(std::strerror(err));
    return f.errorString();
}

bool SyncFile(QFile& f)
{
#ifdef Q_OS_UNIX
    return ::fsync(f.handle()) == 0;
#else
    return f.flush();
#endif
}

bool SyncDirectory(const QString& dir)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#else
    Q_UNUSED(dir);
    return true;
#endif
}

QString KeepCopyOfFile(const QString& path, const QDateTime& now)
{
    const QString stamp = now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString copy = path + QStringLiteral(".unread-") + stamp;
    for (int n = 2; QFileInfo::exists(copy); ++n)
        copy = path + QStringLiteral(".unread-") + stamp + QLatin1Char('-') + QString::number(n);
    return QFile::copy(path, copy) ? copy : QString();
}
