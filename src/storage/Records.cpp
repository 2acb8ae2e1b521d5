/*
 * Converts quotation, author and folder records to and from their fixed-size byte images. Each
 * record type has one layout function pairing its fields with offsets: given an ImageWriter it
 * stores them, given an ImageReader it loads them, so both directions share one description. The
 * field overloads choose the byte form from the member's C++ type, so changing a member's type
 * changes the format. Encoders fill a caller's buffer or a new QByteArray; decoders pass through
 * withWholeImage, which lets them accept short images.
 */
#include "Records.h"

#include <QtEndian>

#include <cstring>

namespace
{

// Writes fields into an image at fixed offsets; the image starts as zeros.
class ImageWriter
{
public:
    ImageWriter(char* image, int size) : m_image(image)
    {
        // Clears the gaps between fields and the unused ends of short strings, which no later
        // write touches; encodeRecord hands in uninitialized memory.
        std::memset(image, 0, std::size_t(size));
    }

    void byte(int offset, std::uint8_t v) { m_image[offset] = static_cast<char>(v); }
    void int32(int offset, std::int32_t v) { qToLittleEndian(v, m_image + offset); }
    void float64(int offset, double v)
    {
        std::uint64_t bits;
        // The bits are copied into an integer of the same width so that the byte order can be set
        // as for whole numbers.
        std::memcpy(&bits, &v, sizeof bits);
        qToLittleEndian(bits, m_image + offset);
    }
    template <typename T, std::size_t K> void int32s(int offset, const std::array<T, K>& values)
    {
        for (std::size_t i = 0; i < K; ++i)
            int32(offset + int(i) * 4, values[i]);
    }
    template <std::size_t K> void bytes(int offset, const std::array<std::uint8_t, K>& values)
    {
        std::memcpy(m_image + offset, values.data(), K);
    }
    // A length byte, then the characters, so a field takes N + 1 bytes: ShortString<100> at 52
    // runs to 152.
    template <int N> void shortString(int offset, const ShortString<N>& s)
    {
        byte(offset, static_cast<std::uint8_t>(s.size()));
        if (s.size())
            std::memcpy(m_image + offset + 1, s.view().data(), std::size_t(s.size()));
    }

    // A field of the record at its offset, by its type.
    void field(int offset, std::uint8_t v) { byte(offset, v); }
    void field(int offset, std::int32_t v) { int32(offset, v); }
    void field(int offset, double v) { float64(offset, v); }
    // Integer arrays go number by number to fix the byte order of each; the byte arrays below are
    // copied as they are.
    template <std::size_t K> void field(int offset, const std::array<std::int32_t, K>& v)
    {
        int32s(offset, v);
    }
    template <std::size_t K> void field(int offset, const std::array<std::uint8_t, K>& v)
    {
        bytes(offset, v);
    }
    template <int N> void field(int offset, const ShortString<N>& v) { shortString(offset, v); }

private:
    char* m_image;
};

// Reads fields from a whole image (RecordSize bytes).
class ImageReader
{
public:
    // Offsets are not checked here: the image must hold the whole record, which withWholeImage
    // sees to.
    explicit ImageReader(const char* image) : m_image(image) {}

    std::uint8_t byte(int offset) const { return static_cast<std::uint8_t>(m_image[offset]); }
    std::int32_t int32(int offset) const
    {
        return qFromLittleEndian<std::int32_t>(m_image + offset);
    }
    double float64(int offset) const
    {
        const std::uint64_t bits = qFromLittleEndian<std::uint64_t>(m_image + offset);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    template <typename T, std::size_t K> void int32s(int offset, std::array<T, K>& values) const
    {
        for (std::size_t i = 0; i < K; ++i)
            values[i] = int32(offset + int(i) * 4);
    }
    template <std::size_t K> void bytes(int offset, std::array<std::uint8_t, K>& values) const
    {
        std::memcpy(values.data(), m_image + offset, K);
    }
    // A length byte larger than the capacity is cut to the capacity.
    template <int N> void shortString(int offset, ShortString<N>& s) const
    {
        // Keeps the read inside the field: a length byte of 200 in a ShortString<40> gives 40
        // characters and does not run into the next field.
        const int length = std::min<int>(byte(offset), N);
        s.assign(QByteArrayView(m_image + offset + 1, length));
    }

    // A field of the record from its offset, by its type.
    void field(int offset, std::uint8_t& v) const { v = byte(offset); }
    void field(int offset, std::int32_t& v) const { v = int32(offset); }
    void field(int offset, double& v) const { v = float64(offset); }
    template <std::size_t K> void field(int offset, std::array<std::int32_t, K>& v) const
    {
        int32s(offset, v);
    }
    template <std::size_t K> void field(int offset, std::array<std::uint8_t, K>& v) const
    {
        bytes(offset, v);
    }
    template <int N> void field(int offset, ShortString<N>& v) const { shortString(offset, v); }

private:
    const char* m_image;
};

// Hands `decode` a whole image: the image itself, or a copy of a shorter one
// padded with zeros (bytes past its end read as zero).
template <int RecordSize, typename Decode> void withWholeImage(QByteArrayView image, Decode decode)
{
    // Bytes beyond RecordSize are ignored.
    if (image.size() >= RecordSize) {
        decode(ImageReader(image.data()));
        return;
    }
    // This copy lives only during the call, so decode must take its values out and not keep the
    // reader.
    char padded[RecordSize] = {};
    if (!image.isEmpty())
        std::memcpy(padded, image.data(), std::size_t(image.size()));
    decode(ImageReader(padded));
}

// Each record's fields at their offsets, written once for both ways: `io`
// is an ImageWriter (writing a const record) or an ImageReader.
template <typename Quote, typename Io> void quoteLayout(Quote& q, Io& io)
{
    io.field(0, q.Deleted);
    io.field(1, q.Reserved1);
    io.field(4, q.Reserved4);
    // Ten slots of 4 bytes fill 8 to 47, so AuthorId follows at 48 without a gap.
    io.field(8, q.FolderIds);
    io.field(48, q.AuthorId);
    io.field(52, q.Source);
    io.field(160, q.DateAdded);
    io.field(168, q.Reserved168);
    io.field(180, q.QuoteYear);
    io.field(184, q.IconIndex);
    io.field(188, q.Rating);
    io.field(192, q.Reserved192);
    io.field(212, q.Favorite);
    io.field(216, q.FontName);
    io.field(252, q.TextColor);
    io.field(256, q.FontSize);
    io.field(260, q.Bold);
    // The strings from here to Language are packed end to end, each one byte longer than its
    // capacity: 264 + 41 = 305, 305 + 41 = 346, 346 + 61 = 407. A changed capacity would make
    // neighbours overlap or leave a gap.
    io.field(261, q.Underline);
    io.field(262, q.StrikeOut);
    io.field(263, q.Italic);
    io.field(264, q.Edition);
    io.field(305, q.PageNumber);
    io.field(346, q.Publisher);
    io.field(407, q.City);
    io.field(468, q.Language);
    io.field(504, q.CopyrightDate);
    io.field(512, q.TextLength);
    // 516..519, the in-memory text reference, stays zero.
}

// Deleted takes four bytes here, not one as in a quotation. Description starts at 469 and takes
// 256 bytes, ending at 724, so the last three of the 728 bytes stay zero.
template <typename Author, typename Io> void authorLayout(Author& a, Io& io)
{
    io.field(0, a.Deleted);
    io.field(4, a.AuthorId);
    io.field(8, a.FirstName);
    io.field(39, a.Surname);
    io.field(80, a.QuoteCount);
    io.field(88, a.BirthDate);
    io.field(96, a.DeathDate);
    io.field(104, a.Reserved104);
    io.field(112, a.Email);
    io.field(213, a.HomePage);
    io.field(469, a.Description);
}

// Expanded is a single byte, with 1 to 3 left zero. Name takes 81 bytes from 12 to 92, and Level
// starts at the next multiple of four, 96.
template <typename Folder, typename Io> void folderLayout(Folder& f, Io& io)
{
    io.field(0, f.Expanded);
    io.field(4, f.FolderId);
    io.field(8, f.Reserved8);
    io.field(12, f.Name);
    io.field(96, f.Level);
    io.field(100, f.QuoteCount);
    io.field(104, f.Reserved104);
    io.field(112, f.FlagMarker);
    io.field(116, f.IconIndex);
    io.field(120, f.Reserved120);
    io.field(128, f.TextColor);
}

} // namespace

bool QuoteRecord::inFolder(std::int32_t folderId) const
{
    for (std::int32_t id : FolderIds)
        if (id > 0 && id == folderId)
            return true;
    return false;
}

QString AuthorRecord::displayName() const
{
    if (FirstName.isEmpty())
        return Surname.text();
    return Surname.text() + QStringLiteral(", ") + FirstName.text();
}

namespace RecordImage
{

void encodeInto(const QuoteRecord& q, char* image)
{
    // The length comes from Text itself; q.TextLength does not reach the image.
    encodeInto(q, image, static_cast<std::int32_t>(q.Text.size()));
}

void encodeInto(const QuoteRecord& q, char* image, std::int32_t textLength)
{
    ImageWriter w(image, QuoteRecord::RecordSize);
    quoteLayout(q, w);
    // Must come after quoteLayout, which has just written q.TextLength at this offset. With a
    // TextLength of 10 and a textLength of 25, the image ends up with 25.
    w.int32(512, textLength);
}

void decodeQuoteInto(QByteArrayView image, QuoteRecord& q)
{
    // A record that is reused keeps its earlier Text, as the layout has no entry for it; the
    // caller must replace it.
    withWholeImage<QuoteRecord::RecordSize>(image,
                                               [&q](const ImageReader& r) { quoteLayout(q, r); });
}

QuoteRecord decodeQuote(QByteArrayView image)
{
    QuoteRecord q;
    decodeQuoteInto(image, q);
    return q;
}

void encodeInto(const AuthorRecord& a, char* image)
{
    ImageWriter w(image, AuthorRecord::RecordSize);
    authorLayout(a, w);
}

AuthorRecord decodeAuthor(QByteArrayView image)
{
    AuthorRecord a;
    // For an image that ends before Description, the length byte reads as zero and the string
    // comes out empty.
    withWholeImage<AuthorRecord::RecordSize>(image,
                                                [&a](const ImageReader& r) { authorLayout(a, r); });
    return a;
}

void encodeInto(const FolderRecord& f, char* image)
{
    ImageWriter w(image, FolderRecord::RecordSize);
    folderLayout(f, w);
}

FolderRecord decodeFolder(QByteArrayView image)
{
    FolderRecord f;
    // The layout overwrites the defaults as well: an empty image gives Expanded 0, not the 1 of a
    // new FolderRecord.
    withWholeImage<FolderRecord::RecordSize>(image,
                                                [&f](const ImageReader& r) { folderLayout(f, r); });
    return f;
}

template <typename Record> QByteArray encodeRecord(const Record& r)
{
    // May start uninitialized because the ImageWriter made in encodeInto zeroes all RecordSize
    // bytes first.
    QByteArray image(Record::RecordSize, Qt::Uninitialized);
    // The record's type picks the overload; for a quotation it is the one that takes the length
    // from Text.
    encodeInto(r, image.data());
    return image;
}

QByteArray encode(const QuoteRecord& q)
{
    return encodeRecord(q);
}
QByteArray encode(const AuthorRecord& a)
{
    return encodeRecord(a);
}
QByteArray encode(const FolderRecord& f)
{
    return encodeRecord(f);
}

} // namespace RecordImage
