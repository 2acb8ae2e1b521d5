#include "DelimitedText.h"

#include <QStringDecoder>

#include <cstdint>
#include <cstring>

#include "LargeMemory.h"
#include "Win1252.h"

namespace
{

bool startsWithBom(QByteArrayView bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF");
}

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
            if (word & 0x8080808080808080ull)
                break;
            p += 8;
        }
        if (p >= end)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        nonAscii = true;
        int more = 0;
        char32_t cp = 0;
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
            return false;
        }
        if (end - p <= more)
            return false;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((more == 2 && cp < 0x800) || (more == 3 && cp < 0x10000) ||
            (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        p += more + 1;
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

namespace
{

// Room for the text of `units` UTF-16 units, on huge pages where it is large.
QString largeText(qsizetype units)
{
    QString out(units, Qt::Uninitialized);
    LargeMemory::AdviseHugePages(out.data(), std::size_t(units) * sizeof(QChar));
    return out;
}

QString decodeWindows1252(QByteArrayView bytes)
{
    QString out = largeText(bytes.size());
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = QChar(Win1252::toUnicode(static_cast<unsigned char>(bytes[i])));
    return out;
}

// Bytes that are not UTF-8 read as U+FFFD.
QString decodeUtf8(QByteArrayView bytes)
{
    QString out = largeText(bytes.size());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QChar* end = utf8.appendToBuffer(out.data(), bytes);
    out.truncate(end - out.constData());
    return out;
}

} // namespace

QString DecodeText(QByteArrayView bytes, TextEncoding encoding, TextEncoding* chosen)
{
    if (encoding == TextEncoding::Auto)
        encoding = ChooseEncoding(bytes);
    if (chosen)
        *chosen = encoding;
    if (encoding == TextEncoding::Windows1252)
        return decodeWindows1252(bytes);
    if (startsWithBom(bytes))
        bytes = bytes.sliced(3);
    return decodeUtf8(bytes);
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

DelimitedReader::DelimitedReader(QStringView text, QChar separator)
    : m_text(text), m_separator(separator)
{
}

void DelimitedReader::skip()
{
    QStringList ignored;
    next(ignored);
}

bool DelimitedReader::next(QStringList& fields)
{
    // The fields are written over the strings of the record before, so that
    // their room is used again rather than every field allocating its own.
    qsizetype count = 0;
    const auto nextField = [&fields, &count]() {
        if (count == fields.size())
            fields.append(QString());
        QString* f = &fields[count++];
        f->resize(0);
        return f;
    };
    if (m_pos >= m_text.size()) {
        fields.clear();
        return false;
    }
    m_recordLine = m_line;
    QString* field = nextField();
    bool quoting = false;
    // A quote opened after the start of a field (5" tall) is most likely a
    // stray one: its stretch ends with the line instead of swallowing the
    // lines after it.
    bool lineBound = false;
    bool atFieldStart = true;
    const qsizetype n = m_text.size();
    const QChar* s = m_text.data();
    while (m_pos < n) {
        // Ordinary characters are taken a run at a time.
        qsizetype run = m_pos;
        if (quoting) {
            while (run < n && s[run] != u'"' && s[run] != u'\n' && s[run] != u'\r')
                ++run;
        } else {
            while (run < n && s[run] != u'"' && s[run] != u'\n' && s[run] != u'\r' &&
                   s[run] != m_separator)
                ++run;
        }
        if (run > m_pos) {
            field->append(s + m_pos, run - m_pos);
            m_pos = run;
            atFieldStart = false;
            continue;
        }
        const QChar c = s[m_pos++];
        if (quoting) {
            if (c == u'"') {
                if (m_pos < n && s[m_pos] == u'"') {
                    *field += u'"';
                    ++m_pos;
                } else {
                    quoting = false;
                }
            } else if (c == u'\n' && lineBound) {
                ++m_line;
                quoting = false;
                break;
            } else if (c == u'\n') {
                ++m_line;
                *field += QStringLiteral("\r\n");
            } else if (c == u'\r') {
                // CR LF and a lone CR are one line break; LF follows as its own.
                if (!lineBound && !(m_pos < n && s[m_pos] == u'\n')) {
                    ++m_line;
                    *field += QStringLiteral("\r\n");
                }
            } else {
                *field += c;
            }
            continue;
        }
        if (c == u'"') {
            quoting = true;
            lineBound = !atFieldStart;
            atFieldStart = false;
        } else if (c == m_separator) {
            field = nextField();
            atFieldStart = true;
        } else if (c == u'\n') {
            ++m_line;
            break;
        } else if (c != u'\r') {
            *field += c;
        }
    }
    m_endedInQuotes = quoting && !lineBound;
    if (field->isEmpty())
        --count;
    fields.resize(count);
    return true;
}
