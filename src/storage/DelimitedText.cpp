#include "DelimitedText.h"

#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "StoredText.h"
#include "Win1252.h"

namespace
{

bool startsWithBom(QByteArrayView bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF");
}

// The length of the valid UTF-8 sequence that starts with the non-ASCII
// byte at `p`, with its code point; 0 when the bytes there are not one
// (overlong forms, surrogates and code points past U+10FFFF are not).
int utf8Sequence(const unsigned char* p, const unsigned char* end, char32_t& cp)
{
    const unsigned char c = *p;
    int more = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        more = 1;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        more = 2;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        more = 3;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (end - p <= more)
        return 0;
    for (int i = 1; i <= more; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if ((more == 2 && cp < 0x800) || (more == 3 && cp < 0x10000) ||
        (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        return 0;
    return more + 1;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
constexpr std::uint64_t kLowBits = 0x0101010101010101ull;
constexpr std::uint64_t kAmpersands = 0x2626262626262626ull;

// True when the bytes are valid UTF-8; `nonAscii` tells whether any byte
// above 0x7F was met.
bool isValidUtf8(QByteArrayView bytes, bool& nonAscii)
{
    nonAscii = false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        // Plain ASCII eight bytes at a time.
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if (word & kHighBits)
                break;
            p += 8;
        }
        if (p >= end)
            break;
        if (*p < 0x80) {
            ++p;
            continue;
        }
        nonAscii = true;
        char32_t cp = 0;
        const int length = utf8Sequence(p, end, cp);
        if (length == 0)
            return false;
        p += length;
    }
    return true;
}

} // namespace

TextEncoding ChooseEncoding(QByteArrayView bytes)
{
    if (startsWithBom(bytes))
        return TextEncoding::Utf8;
    bool nonAscii = false;
    return isValidUtf8(bytes, nonAscii) && nonAscii ? TextEncoding::Utf8
                                                    : TextEncoding::Windows1252;
}

QString DecodeField(QByteArrayView bytes, TextEncoding encoding)
{
    QString out;
    DecodeFieldInto(bytes, encoding, out);
    return out;
}

void DecodeFieldInto(QByteArrayView bytes, TextEncoding encoding, QString& out)
{
    out.resize(bytes.size());
    QChar* d = out.data();
    if (encoding == TextEncoding::Windows1252) {
        for (qsizetype i = 0; i < bytes.size(); ++i)
            d[i] = QChar(Win1252::toUnicode(static_cast<unsigned char>(bytes[i])));
        return;
    }
    // A field is not the start of a file: U+FEFF in it is a character.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    out.truncate(utf8.appendToBuffer(d, bytes) - d);
}

void FieldToStored(QByteArrayView field, TextEncoding encoding, qsizetype width, QByteArray& out)
{
    // A byte of the file becomes at most eight stored bytes (one that is
    // not UTF-8 as "&#65533;"), and the last character written may reach
    // eleven bytes past the width (a reference and snprintf's zero).
    const qsizetype room = std::min(field.size(), width) * 8 + 16;
    out.resize(room);
    char* d = out.data();
    qsizetype k = 0;
    const auto* begin = reinterpret_cast<const unsigned char*>(field.data());
    const auto* p = begin;
    const auto* end = p + field.size();
    const auto putReference = [&](char32_t cp) {
        k += std::snprintf(d + k, 12, "&#%u;", unsigned(cp));
    };
    const auto putUnit = [&](char32_t cp) {
        const int code = cp == 0 || cp > 0xFFFF ? -1 : Win1252::encode(char16_t(cp));
        if (code < 0)
            putReference(cp);
        else
            d[k++] = char(code);
    };
    while (k < width && p < end) {
        // Plain ASCII other than the zero byte and '&' eight bytes at a time.
        while (width - k >= 8 && end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            const std::uint64_t amp = word ^ kAmpersands;
            if ((word & kHighBits) || ((word - kLowBits) & ~word & kHighBits) ||
                ((amp - kLowBits) & ~amp & kHighBits))
                break;
            std::memcpy(d + k, &word, 8);
            k += 8;
            p += 8;
        }
        if (k >= width || p >= end)
            break;
        const unsigned char c = *p;
        if (c == '&') {
            // Kept as typed: an ampersand that would read as a reference is one.
            if (StoredText::referenceAt(field, p - begin))
                putReference('&');
            else
                d[k++] = '&';
            ++p;
        } else if (c == 0) {
            putReference(0);
            ++p;
        } else if (c < 0x80 || encoding == TextEncoding::Windows1252) {
            d[k++] = char(c); // every code of the code page is stored as itself
            ++p;
        } else if (char32_t cp = 0; const int length = utf8Sequence(p, end, cp)) {
            p += length;
            putUnit(cp);
        } else {
            // The rest as the decoder reads bytes that are not UTF-8.
            const QString rest = DecodeField(QByteArrayView(p, end - p), TextEncoding::Utf8);
            const QByteArray stored = StoredText::encode(rest);
            const qsizetype n = std::min(stored.size(), room - k);
            std::memcpy(d + k, stored.constData(), std::size_t(n));
            k += n;
            break;
        }
    }
    out.truncate(StoredText::cutPoint(QByteArrayView(d, k), width));
}

TextEncoding EncodingFromName(const QString& name, bool* ok)
{
    const QString n = name.trimmed().toLower();
    *ok = true;
    if (n == QLatin1String("auto"))
        return TextEncoding::Auto;
    if (n == QLatin1String("utf-8") || n == QLatin1String("utf8"))
        return TextEncoding::Utf8;
    if (n == QLatin1String("windows-1252") || n == QLatin1String("cp1252"))
        return TextEncoding::Windows1252;
    *ok = false;
    return TextEncoding::Auto;
}

namespace
{

// How many bytes from `p` on are none of a, b, c and d.
qsizetype plainRun(const char* p, const char* end, char a, char b, char c, char d)
{
    const char* q = p;
#ifdef __SSE2__
    const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b);
    const __m128i vc = _mm_set1_epi8(c), vd = _mm_set1_epi8(d);
    while (end - q >= 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb)),
                                         _mm_or_si128(_mm_cmpeq_epi8(x, vc), _mm_cmpeq_epi8(x, vd)));
        if (const int mask = _mm_movemask_epi8(hit))
            return (q - p) + __builtin_ctz(unsigned(mask));
        q += 16;
    }
#endif
    while (q < end && *q != a && *q != b && *q != c && *q != d)
        ++q;
    return q - p;
}

} // namespace

DelimitedReader::DelimitedReader(QByteArrayView bytes, char separator, int firstLine)
    : m_bytes(bytes), m_separator(separator), m_line(firstLine)
{
}

void DelimitedReader::skip()
{
    QByteArrayList ignored;
    next(ignored);
}

bool DelimitedReader::next(QByteArrayList& fields)
{
    // The fields are written over those of the record before, so that their
    // room is used again rather than every field allocating its own.
    qsizetype count = 0;
    const auto nextField = [&fields, &count]() {
        if (count == fields.size())
            fields.append(QByteArray());
        QByteArray* f = &fields[count++];
        f->resize(0);
        return f;
    };
    if (m_pos >= m_bytes.size()) {
        fields.clear();
        return false;
    }
    m_recordStart = m_pos;
    m_recordLine = m_line;
    QByteArray* field = nextField();
    bool quoting = false;
    // A quote opened after the start of a field (5" tall) is most likely a
    // stray one: its stretch ends with the line instead of swallowing the
    // lines after it.
    bool lineBound = false;
    bool atFieldStart = true;
    const char* s = m_bytes.data();
    const char* const end = s + m_bytes.size();
    const qsizetype n = m_bytes.size();
    while (m_pos < n) {
        // Ordinary bytes are taken a run at a time.
        const qsizetype run = quoting ? plainRun(s + m_pos, end, '"', '\n', '\r', '"')
                                      : plainRun(s + m_pos, end, '"', '\n', '\r', m_separator);
        if (run > 0) {
            field->append(s + m_pos, run);
            m_pos += run;
            atFieldStart = false;
            continue;
        }
        const char c = s[m_pos++];
        if (quoting) {
            if (c == '"') {
                if (m_pos < n && s[m_pos] == '"') {
                    field->append('"');
                    ++m_pos;
                } else {
                    quoting = false;
                }
            } else if (c == '\n' && lineBound) {
                ++m_line;
                quoting = false;
                break;
            } else if (c == '\n') {
                ++m_line;
                field->append("\r\n", 2);
            } else if (c == '\r') {
                // CR LF and a lone CR are one line break; LF follows as its own.
                if (!lineBound && !(m_pos < n && s[m_pos] == '\n')) {
                    ++m_line;
                    field->append("\r\n", 2);
                }
            } else {
                field->append(c);
            }
            continue;
        }
        if (c == '"') {
            quoting = true;
            lineBound = !atFieldStart;
            atFieldStart = false;
        } else if (c == m_separator) {
            field = nextField();
            atFieldStart = true;
        } else if (c == '\n') {
            ++m_line;
            break;
        } else if (c != '\r') {
            field->append(c);
        }
    }
    m_endedInQuotes = quoting && !lineBound;
    if (field->isEmpty())
        --count;
    fields.resize(count);
    return true;
}

DelimitedFileReader::DelimitedFileReader(QIODevice& device, TextEncoding encoding, char separator,
                                         qsizetype pieceBytes)
    : m_device(device),
      m_separator(separator),
      m_pieceBytes(std::max<qsizetype>(1, pieceBytes)),
      m_encoding(encoding),
      m_choice(encoding == TextEncoding::Auto ? Choice::Ascii : Choice::Settled),
      m_size(device.isSequential() ? 0 : device.size())
{
    // A small file takes no more room than it needs.
    if (m_size > 0)
        m_pieceBytes = std::min<qsizetype>(m_pieceBytes, std::max<qint64>(m_size + 1, 4096));
}

TextEncoding DelimitedFileReader::encoding() const
{
    switch (m_choice) {
    case Choice::Ascii:
        return TextEncoding::Windows1252;
    case Choice::Utf8SoFar:
        return TextEncoding::Utf8;
    case Choice::Settled:
        break;
    }
    return m_encoding;
}

DelimitedFileReader::Step DelimitedFileReader::next(QByteArrayList& fields)
{
    const auto stopped = [this] { return m_wrongEncoding ? Step::WrongEncoding : Step::Failed; };
    if (m_stopped)
        return stopped();
    if (!m_started) {
        m_started = true;
        if (!refill(0, 1))
            return stopped();
    }
    for (;;) {
        if (m_reader.next(fields)) {
            if (!m_reader.endedInQuotes() || m_atFileEnd)
                return Step::Record;
            // The record goes on past the bytes read so far: it is read
            // again from its start once more of the file is in.
            if (!refill(m_reader.recordStart(), m_reader.recordLine()))
                return stopped();
            continue;
        }
        if (m_atFileEnd)
            return Step::End;
        if (!refill(m_reader.position(), m_reader.line()))
            return stopped();
    }
}

// Keeps the bytes from `keepFrom` on and reads on until the bytes not yet
// given to the reader hold a line break, or the file ends; the reader then
// walks everything up to the last line break (a record never ends inside a
// line, and neither does a character of either encoding).
bool DelimitedFileReader::refill(qsizetype keepFrom, int line)
{
    const qsizetype kept = m_have - keepFrom;
    if (keepFrom > 0 && kept > 0)
        std::memmove(m_buffer.data(), m_buffer.constData() + keepFrom, std::size_t(kept));
    m_offset += keepFrom;
    m_have = kept;
    // The bytes the reader had are settled; those read after its last line
    // break hold none.
    const qsizetype settled = std::max<qsizetype>(0, m_windowEnd - keepFrom);
    qsizetype searchFrom = settled;
    m_windowEnd = -1;
    for (;;) {
        const char* d = m_buffer.constData();
        if (const void* lf = memrchr(d + searchFrom, '\n', std::size_t(m_have - searchFrom))) {
            m_windowEnd = static_cast<const char*>(lf) - d + 1;
            break;
        }
        if (m_atFileEnd) {
            m_windowEnd = m_have;
            break;
        }
        searchFrom = m_have;
        if (m_buffer.size() - m_have < m_pieceBytes)
            m_buffer.resize(std::max(2 * m_buffer.size(), m_have + m_pieceBytes));
        const qint64 got = m_device.read(m_buffer.data() + m_have, m_pieceBytes);
        if (got < 0) {
            m_error = m_device.errorString();
            m_stopped = true;
            return false;
        }
        m_atFileEnd = got == 0;
        m_have += qsizetype(got);
    }
    const QByteArrayView fresh(m_buffer.constData() + settled, m_windowEnd - settled);
    if (!settleEncoding(fresh, m_offset == 0 && settled == 0)) {
        m_stopped = true;
        return false;
    }
    m_reader = DelimitedReader(QByteArrayView(m_buffer.constData(), m_windowEnd), m_separator, line);
    return true;
}

bool DelimitedFileReader::settleEncoding(QByteArrayView fresh, bool atFileStart)
{
    if (m_choice == Choice::Settled)
        return true;
    if (atFileStart && startsWithBom(fresh)) {
        m_encoding = TextEncoding::Utf8;
        m_choice = Choice::Settled;
        return true;
    }
    bool nonAscii = false;
    if (isValidUtf8(fresh, nonAscii)) {
        if (nonAscii)
            m_choice = Choice::Utf8SoFar;
        return true;
    }
    if (m_choice == Choice::Utf8SoFar) {
        m_wrongEncoding = true; // what was read as UTF-8 is not
        return false;
    }
    m_encoding = TextEncoding::Windows1252;
    m_choice = Choice::Settled;
    return true;
}

bool ReadDelimitedPreview(QIODevice& device, int count, DelimitedPreview& preview, QString* error)
{
    preview = {};
    DelimitedFileReader reader(device, TextEncoding::Auto);
    QByteArrayList fields;
    bool header = true;
    for (;;) {
        switch (reader.next(fields)) {
        case DelimitedFileReader::Step::Record:
            if (std::exchange(header, false))
                preview.header = fields;
            else if (preview.records.size() < count)
                preview.records << fields;
            break;
        case DelimitedFileReader::Step::End:
            preview.encoding = reader.encoding();
            return true;
        case DelimitedFileReader::Step::WrongEncoding:
            preview.encoding = TextEncoding::Windows1252; // the records read stand as they are
            return true;
        case DelimitedFileReader::Step::Failed:
            if (error)
                *error = reader.error();
            return false;
        }
    }
}
