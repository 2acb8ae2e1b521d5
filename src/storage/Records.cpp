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
        std::memset(image, 0, std::size_t(size));
    }

    void byte(int offset, std::uint8_t v) { m_image[offset] = static_cast<char>(v); }
    void int32(int offset, std::int32_t v) { qToLittleEndian(v, m_image + offset); }
    void float64(int offset, double v)
    {
        std::uint64_t bits;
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
    template <int N> void shortString(int offset, const ShortString<N>& s)
    {
        byte(offset, static_cast<std::uint8_t>(s.size()));
        if (s.size())
            std::memcpy(m_image + offset + 1, s.view().data(), std::size_t(s.size()));
    }

private:
    char* m_image;
};

// Reads fields from a whole image (RecordSize bytes).
class ImageReader
{
public:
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
        const int length = std::min<int>(byte(offset), N);
        s.assign(QByteArrayView(m_image + offset + 1, length));
    }

private:
    const char* m_image;
};

// Hands `decode` a whole image: the image itself, or a copy of a shorter one
// padded with zeros (bytes past its end read as zero).
template <int RecordSize, typename Decode> void withWholeImage(QByteArrayView image, Decode decode)
{
    if (image.size() >= RecordSize) {
        decode(ImageReader(image.data()));
        return;
    }
    char padded[RecordSize] = {};
    if (!image.isEmpty())
        std::memcpy(padded, image.data(), std::size_t(image.size()));
    decode(ImageReader(padded));
}

} // namespace

bool TQuoteNodeData::inFolder(std::int32_t folderId) const
{
    for (std::int32_t id : FolderIds)
        if (id > 0 && id == folderId)
            return true;
    return false;
}

QString TAuthorNodeData::displayName() const
{
    if (FirstName.isEmpty())
        return Surname.text();
    return Surname.text() + QStringLiteral(", ") + FirstName.text();
}

namespace RecordImage
{

void encodeInto(const TQuoteNodeData& q, char* image)
{
    encodeInto(q, image, static_cast<std::int32_t>(q.Text.size()));
}

void encodeInto(const TQuoteNodeData& q, char* image, std::int32_t textLength)
{
    ImageWriter w(image, TQuoteNodeData::RecordSize);
    w.byte(0, q.Deleted);
    w.byte(1, q.Reserved1);
    w.int32(4, q.Reserved4);
    w.int32s(8, q.FolderIds);
    w.int32(48, q.AuthorId);
    w.shortString(52, q.Source);
    w.float64(160, q.DateAdded);
    w.bytes(168, q.Reserved168);
    w.int32(180, q.QuoteYear);
    w.int32(184, q.IconIndex);
    w.int32(188, q.Rating);
    w.int32s(192, q.Reserved192);
    w.int32(212, q.Favorite);
    w.shortString(216, q.FontName);
    w.int32(252, q.TextColor);
    w.int32(256, q.FontSize);
    w.byte(260, q.Bold);
    w.byte(261, q.Underline);
    w.byte(262, q.StrikeOut);
    w.byte(263, q.Italic);
    w.shortString(264, q.Edition);
    w.shortString(305, q.PageNumber);
    w.shortString(346, q.Publisher);
    w.shortString(407, q.City);
    w.shortString(468, q.Language);
    w.float64(504, q.CopyrightDate);
    w.int32(512, textLength);
    // 516..519, the in-memory text reference, stays zero.
}

void decodeQuoteInto(QByteArrayView image, TQuoteNodeData& q)
{
    withWholeImage<TQuoteNodeData::RecordSize>(image, [&q](const ImageReader& r) {
        q.Deleted = r.byte(0);
        q.Reserved1 = r.byte(1);
        q.Reserved4 = r.int32(4);
        r.int32s(8, q.FolderIds);
        q.AuthorId = r.int32(48);
        r.shortString(52, q.Source);
        q.DateAdded = r.float64(160);
        r.bytes(168, q.Reserved168);
        q.QuoteYear = r.int32(180);
        q.IconIndex = r.int32(184);
        q.Rating = r.int32(188);
        r.int32s(192, q.Reserved192);
        q.Favorite = r.int32(212);
        r.shortString(216, q.FontName);
        q.TextColor = r.int32(252);
        q.FontSize = r.int32(256);
        q.Bold = r.byte(260);
        q.Underline = r.byte(261);
        q.StrikeOut = r.byte(262);
        q.Italic = r.byte(263);
        r.shortString(264, q.Edition);
        r.shortString(305, q.PageNumber);
        r.shortString(346, q.Publisher);
        r.shortString(407, q.City);
        r.shortString(468, q.Language);
        q.CopyrightDate = r.float64(504);
        q.TextLength = r.int32(512);
    });
}

TQuoteNodeData decodeQuote(QByteArrayView image)
{
    TQuoteNodeData q;
    decodeQuoteInto(image, q);
    return q;
}

void encodeInto(const TAuthorNodeData& a, char* image)
{
    ImageWriter w(image, TAuthorNodeData::RecordSize);
    w.int32(0, a.Deleted);
    w.int32(4, a.AuthorId);
    w.shortString(8, a.FirstName);
    w.shortString(39, a.Surname);
    w.int32(80, a.QuoteCount);
    w.float64(88, a.BirthDate);
    w.float64(96, a.DeathDate);
    w.bytes(104, a.Reserved104);
    w.shortString(112, a.Email);
    w.shortString(213, a.HomePage);
    w.shortString(469, a.Description);
}

TAuthorNodeData decodeAuthor(QByteArrayView image)
{
    TAuthorNodeData a;
    withWholeImage<TAuthorNodeData::RecordSize>(image, [&a](const ImageReader& r) {
        a.Deleted = r.int32(0);
        a.AuthorId = r.int32(4);
        r.shortString(8, a.FirstName);
        r.shortString(39, a.Surname);
        a.QuoteCount = r.int32(80);
        a.BirthDate = r.float64(88);
        a.DeathDate = r.float64(96);
        r.bytes(104, a.Reserved104);
        r.shortString(112, a.Email);
        r.shortString(213, a.HomePage);
        r.shortString(469, a.Description);
    });
    return a;
}

void encodeInto(const TFolderNodeData& f, char* image)
{
    ImageWriter w(image, TFolderNodeData::RecordSize);
    w.byte(0, f.Expanded);
    w.int32(4, f.FolderId);
    w.int32(8, f.Reserved8);
    w.shortString(12, f.Name);
    w.int32(96, f.Level);
    w.int32(100, f.QuoteCount);
    w.int32s(104, f.Reserved104);
    w.int32(112, f.FlagMarker);
    w.int32(116, f.IconIndex);
    w.int32s(120, f.Reserved120);
    w.int32(128, f.TextColor);
}

TFolderNodeData decodeFolder(QByteArrayView image)
{
    TFolderNodeData f;
    withWholeImage<TFolderNodeData::RecordSize>(image, [&f](const ImageReader& r) {
        f.Expanded = r.byte(0);
        f.FolderId = r.int32(4);
        f.Reserved8 = r.int32(8);
        r.shortString(12, f.Name);
        f.Level = r.int32(96);
        f.QuoteCount = r.int32(100);
        r.int32s(104, f.Reserved104);
        f.FlagMarker = r.int32(112);
        f.IconIndex = r.int32(116);
        r.int32s(120, f.Reserved120);
        f.TextColor = r.int32(128);
    });
    return f;
}

template <typename Record> QByteArray encodeRecord(const Record& r)
{
    QByteArray image(Record::RecordSize, Qt::Uninitialized);
    encodeInto(r, image.data());
    return image;
}

QByteArray encode(const TQuoteNodeData& q)
{
    return encodeRecord(q);
}
QByteArray encode(const TAuthorNodeData& a)
{
    return encodeRecord(a);
}
QByteArray encode(const TFolderNodeData& f)
{
    return encodeRecord(f);
}

} // namespace RecordImage
