#pragma once

#include "storage/StoredText.h"
#include "storage/Win1252.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Compact JSON written straight to a file as it is made, so that exporting a
// large database needs neither the whole document in memory nor a second
// copy of it. Strings are escaped as QJsonDocument escapes them; the caller
// writes object keys in the order it wants (sorted, to match QJsonObject).
class JsonWriter
{
public:
    explicit JsonWriter(std::FILE* file) : m_file(file), m_buffer(new char[kCapacity]) {}
    ~JsonWriter() { flush(); }
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    // Text as it stands; what follows it takes no comma.
    void raw(const char* text)
    {
        put(text, qsizetype(std::strlen(text)));
        m_first = true;
    }
    void beginObject()
    {
        separate();
        putChar('{');
        m_first = true;
    }
    void endObject()
    {
        putChar('}');
        m_first = false;
    }
    void beginArray()
    {
        separate();
        putChar('[');
        m_first = true;
    }
    void endArray()
    {
        putChar(']');
        m_first = false;
    }
    template <std::size_t N> void key(const char (&name)[N])
    {
        separate();
        constexpr auto n = qsizetype(N - 1);
        char* d = room(n + 3);
        *d++ = '"';
        std::memcpy(d, name, std::size_t(n));
        d += n;
        *d++ = '"';
        *d++ = ':';
        m_used = d - m_buffer.get();
        m_first = true; // the value follows without a comma
    }
    void value(qint64 v)
    {
        separate();
        char* d = room(24);
        m_used = std::to_chars(d, d + 24, v).ptr - m_buffer.get();
    }
    void value(bool v)
    {
        separate();
        if (v)
            put("true", 4);
        else
            put("false", 5);
    }
    // Text of printable ASCII characters that need no escaping (a date).
    void plainValue(const char* text, qsizetype n)
    {
        separate();
        char* d = room(n + 2);
        *d++ = '"';
        std::memcpy(d, text, std::size_t(n));
        d += n;
        *d++ = '"';
        m_used = d - m_buffer.get();
    }
    // A stored text (see StoredText): its Windows-1252 bytes straight from
    // a table, its references as the characters they stand for.
    void valueStored(QByteArrayView bytes)
    {
        separate();
        // Room for the worst case (six bytes a character) and for the
        // eight bytes every encoded character writes, written in place. A
        // reference writes fewer bytes than it takes.
        char* d = room(2 + bytes.size() * 6 + 16);
        *d++ = '"';
        const char* s = bytes.data();
        const char* const end = s + bytes.size();
        // One character, or one reference, at `s`; returns what follows it.
        const auto putOne = [&](const char* c) {
            if (*c == '&') {
                char32_t cp = 0;
                if (const int n = StoredText::referenceAt(bytes, c - bytes.data(), &cp)) {
                    d = putCodePoint(d, cp);
                    return c + n;
                }
            }
            d = putEncoded(d, static_cast<unsigned char>(*c));
            return c + 1;
        };
#ifdef __SSE2__
        // Sixteen characters at a time: copied whole when none needs escaping,
        // encoding or a look for a reference, else one by one.
        const __m128i space = _mm_set1_epi8(0x20), del = _mm_set1_epi8(0x7F),
                      quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'),
                      ampersand = _mm_set1_epi8('&');
        while (end - s >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
            // Compared as signed bytes, 0x80 and above are below 0x20 too.
            const __m128i special = _mm_or_si128(
                _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(v, space), _mm_cmpeq_epi8(v, del)),
                             _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash))),
                _mm_cmpeq_epi8(v, ampersand));
            if (!_mm_movemask_epi8(special)) {
                s += 16;
                d += 16;
                continue;
            }
            // A reference may reach into the next block.
            for (const char* blockEnd = s + 16; s < blockEnd;)
                s = putOne(s);
        }
#endif
        while (s < end)
            s = putOne(s);
        *d++ = '"';
        m_used = d - m_buffer.get();
    }
    void value(const QString& text)
    {
        separate();
        const QByteArray utf8 = text.toUtf8();
        char* d = room(2 + utf8.size() * 6);
        *d++ = '"';
        for (char c : utf8) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x80)
                d = put(d, u);
            else
                *d++ = c; // already UTF-8
        }
        *d++ = '"';
        m_used = d - m_buffer.get();
    }
    // False when the file could not take everything.
    bool flush()
    {
        writeOut();
        return !m_failed && std::fflush(m_file) == 0;
    }

private:
    static constexpr qsizetype kCapacity = 1 << 20;

    void separate()
    {
        if (!m_first)
            putChar(',');
        m_first = false;
    }
    // Room for `n` more bytes at the end of the buffer, which is written out
    // first when it cannot take them (and grows for a value larger than it).
    char* room(qsizetype n)
    {
        if (m_used + n > m_capacity) {
            writeOut();
            if (n > m_capacity) {
                m_buffer.reset(new char[std::size_t(n)]);
                m_capacity = n;
            }
        }
        return m_buffer.get() + m_used;
    }
    void put(const char* text, qsizetype n)
    {
        std::memcpy(room(n), text, std::size_t(n));
        m_used += n;
    }
    void putChar(char c)
    {
        *room(1) = c;
        ++m_used;
    }
    void writeOut()
    {
        if (m_used &&
            std::fwrite(m_buffer.get(), 1, std::size_t(m_used), m_file) != std::size_t(m_used))
            m_failed = true;
        m_used = 0;
    }
    // A character as JSON text: escaped, or UTF-8. Eight bytes are written
    // (the room is there), the end of the character's own returned.
    struct Encoded {
        char bytes[7];
        char size;
    };
    static const std::array<Encoded, 256> kEncoded;
    static char* putEncoded(char* d, unsigned char c)
    {
        const Encoded& e = kEncoded[c];
        std::memcpy(d, e.bytes, sizeof e.bytes + 1);
        return d + e.size;
    }
    static std::array<Encoded, 256> encodedTable()
    {
        std::array<Encoded, 256> t{};
        for (int i = 0; i < 256; ++i) {
            char* end = put(t[i].bytes, Win1252::toUnicode(static_cast<unsigned char>(i)));
            t[i].size = char(end - t[i].bytes);
        }
        return t;
    }
    // A code point a reference stands for, as JSON text at `d`; returns the end.
    static char* putCodePoint(char* d, char32_t cp)
    {
        if (cp < 0x10000 && !QChar::isSurrogate(cp))
            return put(d, char16_t(cp));
        if (cp < 0x10000) { // an unpaired surrogate has no UTF-8 form
            static const char hex[] = "0123456789abcdef";
            for (char c : {'\\', 'u', hex[cp >> 12], hex[(cp >> 8) & 15], hex[(cp >> 4) & 15], hex[cp & 15]})
                *d++ = c;
            return d;
        }
        *d++ = char(0xF0 | (cp >> 18));
        *d++ = char(0x80 | ((cp >> 12) & 0x3F));
        *d++ = char(0x80 | ((cp >> 6) & 0x3F));
        *d++ = char(0x80 | (cp & 0x3F));
        return d;
    }
    // Writes one character as JSON text at `d`; returns the end.
    static char* put(char* d, char16_t u)
    {
        const char* escape = nullptr;
        switch (u) {
        case '"':
            escape = "\\\"";
            break;
        case '\\':
            escape = "\\\\";
            break;
        case '\b':
            escape = "\\b";
            break;
        case '\f':
            escape = "\\f";
            break;
        case '\n':
            escape = "\\n";
            break;
        case '\r':
            escape = "\\r";
            break;
        case '\t':
            escape = "\\t";
            break;
        default:
            break;
        }
        if (escape) {
            *d++ = escape[0];
            *d++ = escape[1];
        } else if (u < 0x20) {
            static const char hex[] = "0123456789abcdef";
            for (char c : {'\\', 'u', '0', '0', hex[u >> 4], hex[u & 15]})
                *d++ = c;
        } else if (u < 0x80) {
            *d++ = char(u);
        } else if (u < 0x800) {
            *d++ = char(0xC0 | (u >> 6));
            *d++ = char(0x80 | (u & 0x3F));
        } else {
            *d++ = char(0xE0 | (u >> 12));
            *d++ = char(0x80 | ((u >> 6) & 0x3F));
            *d++ = char(0x80 | (u & 0x3F));
        }
        return d;
    }

    std::FILE* m_file;
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_capacity = kCapacity;
    qsizetype m_used = 0;
    bool m_first = true;
    bool m_failed = false;
};

inline const std::array<JsonWriter::Encoded, 256> JsonWriter::kEncoded = JsonWriter::encodedTable();
