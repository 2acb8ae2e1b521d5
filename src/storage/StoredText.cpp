#include "StoredText.h"

#include "Win1252.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace StoredText
{
namespace
{

constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kAmpersand = '&';

// True for the characters a reference stands for: the zero character, the
// ampersand (to keep a typed "&#...;" as typed) and every character the
// code page lacks, unpaired surrogates included.
bool isReferenced(char32_t v)
{
    if (v == 0 || v == kAmpersand)
        return true;
    return v > 0xFFFF || Win1252::encode(char16_t(v)) < 0;
}

// The reference at `at` of a sequence read through `unit(i)` (a byte or a
// UTF-16 unit; both are ASCII where a reference is): `&#`, then 0 or a
// number without a leading zero of at most seven digits, then `;`.
template <typename Unit>
int parseReference(qsizetype size, qsizetype at, Unit unit, char32_t* value)
{
    if (at + 3 >= size || unit(at) != '&' || unit(at + 1) != '#')
        return 0;
    qsizetype i = at + 2;
    char32_t v = 0;
    const qsizetype firstDigit = i;
    while (i < size && i - firstDigit < 8) {
        const char32_t c = unit(i);
        if (c < '0' || c > '9')
            break;
        if (i > firstDigit && v == 0)
            return 0; // a leading zero
        v = v * 10 + (c - '0');
        ++i;
    }
    if (i == firstDigit || i - firstDigit > 7 || i >= size || unit(i) != ';')
        return 0;
    if (v > kLastCodePoint || !isReferenced(v))
        return 0;
    if (value)
        *value = v;
    return int(i + 1 - at);
}

void appendReference(QByteArray& out, char32_t v)
{
    char buffer[12];
    const int n = std::snprintf(buffer, sizeof buffer, "&#%u;", unsigned(v));
    out.append(buffer, n);
}

void appendCodePoint(QString& out, char32_t v)
{
    if (v > 0xFFFF) {
        out.append(QChar::highSurrogate(v));
        out.append(QChar::lowSurrogate(v));
    } else {
        out.append(QChar(char16_t(v))); // an unpaired surrogate stays one
    }
}

// The next character of a stored text at `i`, moving `i` past it.
char32_t nextStored(QByteArrayView s, qsizetype& i)
{
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b == '&') {
        char32_t v = 0;
        if (const int n = referenceAt(s, i, &v)) {
            i += n;
            return v;
        }
    }
    ++i;
    return Win1252::toUnicode(b);
}

// The sort weight of the next character of a stored text: a code-page byte
// weighs what it is, without a way through Unicode.
char32_t nextStoredWeight(QByteArrayView s, qsizetype& i)
{
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b == '&') {
        char32_t v = 0;
        if (const int n = referenceAt(s, i, &v)) {
            i += n;
            return sortWeight(v);
        }
    }
    ++i;
    return Win1252::upperAZ(b);
}

char32_t nextUnicode(QStringView s, qsizetype& i)
{
    const QChar c = s[i++];
    if (c.isHighSurrogate() && i < s.size() && s[i].isLowSurrogate())
        return QChar::surrogateToUcs4(c, s[i++]);
    return c.unicode();
}

bool hasAmpersand(QByteArrayView s)
{
    return !s.isEmpty() && std::memchr(s.data(), '&', std::size_t(s.size()));
}

char32_t nextUnicodeWeight(QStringView s, qsizetype& i)
{
    return sortWeight(nextUnicode(s, i));
}

// Compares by the weights `next` reads, from `i` in `a` and `j` in `b`.
template <typename Text, typename Next>
int compareBy(Text a, Text b, Next next, qsizetype i = 0, qsizetype j = 0)
{
    while (i < a.size() && j < b.size()) {
        const char32_t wa = next(a, i);
        const char32_t wb = next(b, j);
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    const bool aLeft = i < a.size(), bLeft = j < b.size();
    return aLeft == bLeft ? 0 : (aLeft ? 1 : -1);
}

} // namespace

int referenceAt(QByteArrayView stored, qsizetype at, char32_t* value)
{
    return parseReference(
        stored.size(), at,
        [&](qsizetype i) { return char32_t(static_cast<unsigned char>(stored[i])); }, value);
}

bool hasReference(QByteArrayView stored)
{
    const char* begin = stored.data();
    const char* end = begin + stored.size();
    for (const char* p = begin; p < end; ++p) {
        p = static_cast<const char*>(std::memchr(p, '&', std::size_t(end - p)));
        if (!p)
            return false;
        if (referenceAt(stored, p - begin))
            return true;
    }
    return false;
}

QString decode(QByteArrayView stored)
{
    if (!hasAmpersand(stored))
        return Win1252::toUnicode(stored);
    QString out;
    decodeInto(stored, out);
    return out;
}

void decodeInto(QByteArrayView stored, QString& out)
{
    out.resize(0);
    out.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size();)
        appendCodePoint(out, nextStored(stored, i));
}

QByteArray encode(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    const auto unit = [&](qsizetype i) { return char32_t(text[i].unicode()); };
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype at = i;
        const char32_t c = nextUnicode(text, i);
        if (c == kAmpersand && parseReference(text.size(), at, unit, nullptr))
            appendReference(out, c);
        else if (isReferenced(c) && c != kAmpersand)
            appendReference(out, c);
        else
            out.append(char(Win1252::encode(char16_t(c))));
    }
    return out;
}

qsizetype cutPoint(QByteArrayView stored, qsizetype limit)
{
    if (limit <= 0)
        return 0;
    if (stored.size() <= limit)
        return stored.size();
    // A reference is at most ten bytes; only one can reach across the cut.
    for (qsizetype p = std::max<qsizetype>(0, limit - 9); p < limit; ++p)
        if (stored[p] == '&')
            if (const int n = referenceAt(stored, p); n && p + n > limit)
                return p;
    return limit;
}

qsizetype sizeOfCharacters(QByteArrayView stored, qsizetype count)
{
    qsizetype i = 0;
    for (qsizetype k = 0; k < count && i < stored.size(); ++k)
        nextStored(stored, i);
    return i;
}

QByteArray encodeCut(QStringView text, qsizetype limit)
{
    QByteArray out = encode(text);
    out.truncate(cutPoint(out, limit));
    return out;
}

qsizetype storedSize(QStringView text)
{
    return encode(text).size();
}

char32_t sortWeight(char32_t c)
{
    if (c < 0x80)
        return Win1252::upperAZ(static_cast<unsigned char>(c));
    if (c >= 0xA0 && c <= 0xFF)
        return c; // the code page's Latin-1 half, which A-Z folding leaves alone
    const int code = c > 0xFFFF ? -1 : Win1252::encode(char16_t(c));
    return code >= 0 ? Win1252::upperAZ(static_cast<unsigned char>(code)) : 256 + c;
}

namespace
{

template <typename Text, typename Next> SortHead headOf(Text text, Next next)
{
    SortHead head{};
    qsizetype i = 0;
    bool capped = false;
    for (int k = 0; k < 16; ++k) {
        quint64 byte = 0;
        if (capped) {
            byte = 255;
        } else if (i < text.size()) {
            byte = std::min<char32_t>(next(text, i), 255);
            capped = byte == 255;
        }
        head[std::size_t(k / 8)] = head[std::size_t(k / 8)] << 8 | byte;
    }
    return head;
}

} // namespace

SortHead sortHead(QByteArrayView stored)
{
    return headOf(stored, [](QByteArrayView s, qsizetype& i) { return nextStoredWeight(s, i); });
}

SortHead sortHead(QStringView text)
{
    return headOf(text, [](QStringView s, qsizetype& i) { return nextUnicodeWeight(s, i); });
}

int compareAZ(QByteArrayView a, QByteArrayView b)
{
    // Byte by byte while both hold code-page characters, as most do to the end.
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    for (; i < n; ++i) {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[i]);
        if (ca == '&' || cb == '&')
            return compareBy(a, b, nextStoredWeight, i, i);
        const int wa = Win1252::upperAZ(ca), wb = Win1252::upperAZ(cb);
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int compareAZ(QStringView a, QStringView b)
{
    if (a.size() == b.size() && a.data() == b.data())
        return 0; // the same text, as rows of one author share it
    return compareBy(a, b, nextUnicodeWeight);
}

} // namespace StoredText
