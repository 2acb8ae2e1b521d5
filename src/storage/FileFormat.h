#pragma once

// What the readers and writers of the three database files share: checking a
// header, reading a file whole or in pieces, and writing one in chunks that
// replaces the old file only when every byte is on disk. Only the units of
// the files include it.

#include "DatabaseCommit.h"
#include "DatabaseFiles.h"
#include "Records.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

namespace FileFormat
{

inline qint64 sizeOf(const char* header)
{
    return qint64(std::strlen(header));
}

// The header as text up to its first zero byte.
inline QByteArrayView headerText(QByteArrayView bytes, qint64 length)
{
    QByteArrayView head = bytes.first(std::min<qint64>(length, bytes.size()));
    const qsizetype zero = head.indexOf('\0');
    return zero < 0 ? head : head.first(zero);
}

// Shared checks before any record: returns false (and fills the report) when
// the file cannot be read at all.
inline bool checkHeader(QByteArrayView bytes, const char* expected, FileReport& r)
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

inline QString versionOf(const char* header)
{
    return QString::fromLatin1(header).section(QLatin1Char(' '), 3, 3);
}

inline std::int32_t readInt32(QByteArrayView bytes, qint64 pos)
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
inline qint64 g_chunkSize = 256 << 10;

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
    QString errorString() const { return m_file.errorString(); }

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

// The next `n` bytes, fewer only when the file failed to read.
template <typename Source> QByteArrayView upTo(Source& src, qint64 n)
{
    const QByteArrayView bytes = src.need(n);
    return bytes.first(std::min<qint64>(n, bytes.size()));
}

// Opens a file of a database; a file that cannot be opened is unreadable.
inline bool openForReading(QFile& f, FileReport& r)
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

// Reads a file in pieces: `read(src, report, asItIs)` parses what a reader
// sees, the new file of an unfinished commit, else the file with the old
// bytes of an unfinished patch laid over it. `asItIs` says the bytes are the
// database's own file as it stands. The report names the file read.
template <typename Read> FileReport readInChunks(const QString& dbDir, DbFile which, Read read)
{
    FileReport r;
    r.path = DatabaseCommit::ReadPath(dbDir, which);
    QFile f(r.path);
    if (!openForReading(f, r))
        return r;
    DatabaseCommit::Overlay overlay = DatabaseCommit::ReadOverlay(dbDir, which);
    const bool asItIs = overlay.empty() && r.path == DatabaseFilePath(dbDir, which);
    ChunkedFile src(f, std::move(overlay));
    read(src, r, asItIs);
    r.path = f.fileName();
    return r;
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

// Writes a file of a database (or `to`) through `produce`, atomically.
SaveResult saveFile(const QString& dbDir, DbFile which, const std::function<void(Output&)>& produce,
                    const QString& to);

} // namespace FileFormat
