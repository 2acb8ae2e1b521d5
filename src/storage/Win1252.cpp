/*
 * Converts text between the 256 codes and UTF-16, one unit to one byte, and folds or compares code
 * bytes. Decoding looks up 0x80 to 0x9F in kHigh and widens the other codes as they are; encoding
 * goes back through a hash filled from the same array, so the two directions agree. Case changes
 * come in two kinds: a 256-entry table that also covers accented letters, and upperAZ for a to z
 * alone. The hash and the table are built on first use and only read afterwards.
 */
#include "Win1252.h"

#include <QStringList>

#include <QHash>

#include <array>

namespace Win1252
{
namespace
{

// 0x80..0x9F; the five codes Windows leaves undefined map to the C1 control
// of the same number, as the system's own conversion does, so they round-trip.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char16_t codePoint(unsigned char c)
{
    return (c >= 0x80 && c < 0xA0) ? kHigh[c - 0x80] : char16_t(c);
}

const QHash<char16_t, unsigned char>& reverseHigh()
{
    static const QHash<char16_t, unsigned char> map = [] {
        QHash<char16_t, unsigned char> m;
        for (int i = 0; i < 32; ++i)
            m.insert(kHigh[i], static_cast<unsigned char>(0x80 + i));
        return m;
    }();
    return map;
}

std::array<unsigned char, 256> buildUpper()
{
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = static_cast<unsigned char>(i);
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] = static_cast<unsigned char>(c - 32);
    // These letters stand 32 above their capitals: 0xE9 (é) gives 0xC9 (É). 0xF7 is the division
    // sign and stays. 0xFF is left to its own line below, because 0xFF - 32 is 0xDF, which is ß.
    for (int c = 0xE0; c <= 0xFE; ++c)
        if (c != 0xF7)
            t[c] = static_cast<unsigned char>(c - 32);
    t[0x9A] = 0x8A; // š -> Š
    t[0x9C] = 0x8C; // œ -> Œ
    t[0x9E] = 0x8E; // ž -> Ž
    t[0xFF] = 0x9F; // ÿ -> Ÿ
    return t;
}

} // namespace

int encode(char16_t u)
{
    // Here code and character have the same number, so the hash is spared. U+0080 to U+009F do go
    // through it: U+0081 is found as 0x81, but U+0080 is not in kHigh and gives -1.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    auto it = reverseHigh().constFind(u);
    return it == reverseHigh().cend() ? -1 : *it;
}

char16_t toUnicode(unsigned char code)
{
    return codePoint(code);
}

QString toUnicode(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = QChar(codePoint(static_cast<unsigned char>(bytes[i])));
    return out;
}

QByteArray fromUnicode(QStringView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char* d = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int c = encode(text[i].unicode());
        // One byte for each UTF-16 unit keeps the length; a character made of two surrogates
        // becomes two question marks.
        d[i] = c < 0 ? '?' : static_cast<char>(c);
    }
    return out;
}

bool canEncode(QStringView text)
{
    for (QChar ch : text)
        if (encode(ch.unicode()) < 0)
            return false;
    return true;
}

const unsigned char* upperTable()
{
    static const std::array<unsigned char, 256> table = buildUpper();
    return table.data();
}

QByteArray toUpper(QByteArrayView bytes)
{
    const unsigned char* t = upperTable();
    QByteArray out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = static_cast<char>(t[static_cast<unsigned char>(bytes[i])]);
    return out;
}

bool equalsAZ(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (upperAZ(static_cast<unsigned char>(a[i])) != upperAZ(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

int compareAZ(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int ca = upperAZ(static_cast<unsigned char>(a[i]));
        const int cb = upperAZ(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // With an equal common part the shorter one sorts first, "AB" before "abc".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

QByteArray toUpperAZ(QByteArrayView bytes)
{
    QByteArray out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = static_cast<char>(upperAZ(static_cast<unsigned char>(bytes[i])));
    return out;
}

bool equalsFoldedAZ(QByteArrayView folded, QByteArrayView raw)
{
    if (folded.size() != raw.size())
        return false;
    // Only `raw` is folded here, so a small a to z in `folded` matches nothing.
    for (qsizetype k = 0; k < raw.size(); ++k)
        if (char(upperAZ(static_cast<unsigned char>(raw[k]))) != folded[k])
            return false;
    return true;
}

} // namespace Win1252
