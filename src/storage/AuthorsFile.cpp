// The authors file.

#include "FileFormat.h"
#include "LargeMemory.h"

using namespace FileFormat;

namespace
{

// A cut author record is kept when it still holds its id.
constexpr int kAuthorKeepBytes = 8;

} // namespace

// ---- authors --------------------------------------------------------------------

namespace
{

// Reads from any source with size, need, consume, position and failed, so bytes in memory and a
// file read in chunks follow the same rules. `out` is replaced only after a full read; an unknown
// header or a read failure leaves it as it was. Damaged or doubtful records are reported in the
// problems but do not fail the read.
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
    // This must follow reserve(), which sets the buffer and its capacity, and comes before the
    // appends fill that memory.
    LargeMemory::AdviseHugePages(const_cast<AuthorRecord*>(list.items().data()),
                                 list.items().capacity() * sizeof(AuthorRecord));
    // Maps each live id to the index of the first record that has it.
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
            // With 8 bytes left the record is kept, with 7 it is dropped.
            if (available < kAuthorKeepBytes)
                break;
        }
        const qint64 recordBytes = std::min<qint64>(available, AuthorRecord::RecordSize);
        AuthorRecord a = RecordImage::decodeAuthor(upTo(src, recordBytes));
        src.consume(recordBytes);
        // Both records stay in the list; only the message tells of the clash. If indexes 0 and 4
        // share id 7, it names authors 1 and 5, and a third at index 6 is again paired with 1.
        if (a.isLive() && seen.contains(a.AuthorId))
            r.problems << QStringLiteral("Authors %1 and %2 share the id %3.")
                              .arg(seen.value(a.AuthorId) + 1)
                              .arg(list.size() + 1)
                              .arg(a.AuthorId);
        else if (a.isLive())
            seen.insert(a.AuthorId, list.size());
        // Deleted records are counted but still appended, so r.records includes them.
        r.tombstones += a.Deleted != 0;
        list.append(a);
    }
    // The loop also ends when the source fails. Problems found until then are dropped, as they may
    // come from the failed read and not from the file's contents.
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
    // Records that are not live are left out, so a saved file can hold fewer records than the
    // list.
    out.append(FileHeaders::Authors);
    for (const auto& a : authors.items())
        if (a.isLive())
            out.appendRecord(a);
}
} // namespace

QByteArray SerializeAuthors(const AuthorList& authors)
{
    Output out;
    // An upper bound, since the size counts records that writeAuthors may skip.
    out.reserve(sizeOf(FileHeaders::Authors) +
                qint64(authors.size()) * AuthorRecord::RecordSize);
    writeAuthors(authors, out);
    return out.take();
}

FileReport LoadAuthors(const QString& dbDir, AuthorList& out)
{
    return readInChunks(dbDir, DbFile::Authors, [&](ChunkedFile& src, FileReport& r, bool) {
        r = parseAuthorsFrom(src, out);
        // The parser can only say that reading failed; the source knows the reason, so its message
        // takes the place of the general one.
        if (src.failed())
            r.problems = QStringList{
                QStringLiteral("The file cannot be read: %1.").arg(src.errorString())};
    });
}

SaveResult SaveAuthors(const QString& dbDir, const AuthorList& authors, const QString& to)
{
    return saveFile(
        dbDir, DbFile::Authors, [&authors](Output& out) { writeAuthors(authors, out); }, to);
}
