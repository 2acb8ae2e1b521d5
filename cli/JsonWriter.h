#pragma once

#include "storage/Win1252.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstring>

// Compact JSON written straight to a file as it is made, so that exporting a
// large database needs neither the whole document in memory nor a second
// copy of it. Strings are escaped as QJsonDocument escapes them; the caller
// writes object keys in the order it wants (sorted, to match QJsonObject).
class JsonWriter
{
public:
    explicit JsonWriter(std::FILE* file) : m_file(file) { m_buffer.reserve(kFlushAt + 64 * 1024); }
    ~JsonWriter() { flush(); }
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    // Text as it stands; what follows it takes no comma.
    void raw(const char* text)
    {
        m_buffer.append(text);
        m_first = true;
        maybeFlush();
    }
    void beginObject()
    {
        separate();
        m_buffer += '{';
        m_first = true;
    }
    void endObject()
    {
        m_buffer += '}';
        m_first = false;
        maybeFlush();
    }
    void beginArray()
    {
        separate();
        m_buffer += '[';
        m_first = true;
    }
    void endArray()
    {
        m_buffer += ']';
        m_first = false;
        maybeFlush();
    }
    void key(const char* name)
    {
        separate();
        m_buffer += '"';
        m_buffer += name;
        m_buffer += "\":";
        m_first = true; // the value follows without a comma
    }
    void value(qint64 v)
    {
        separate();
        m_buffer += QByteArray::number(v);
    }
    void value(bool v)
    {
        separate();
        m_buffer += v ? "true" : "false";
    }
    // Text stored as Windows-1252 bytes.
    void value1252(QByteArrayView bytes)
    {
        separate();
        // Room for the worst case (six bytes a character), written in place.
        const qsizetype old = m_buffer.size();
        m_buffer.resize(old + 2 + bytes.size() * 6);
        char* d = m_buffer.data() + old;
        *d++ = '"';
        const char* s = bytes.data();
        const char* const end = s + bytes.size();
        while (s < end) {
            // Runs of characters that stand as they are go over eight at a time.
            while (end - s >= 8) {
                std::uint64_t v;
                std::memcpy(&v, s, 8);
                if (!plainAscii8(v))
                    break;
                std::memcpy(d, s, 8);
                s += 8;
                d += 8;
            }
            if (s == end)
                break;
            const auto u = static_cast<unsigned char>(*s++);
            if (u >= 0x20 && u < 0x7F && u != '"' && u != '\\')
                *d++ = char(u);
            else
                d = put(d, Win1252::toUnicode(u));
        }
        *d++ = '"';
        m_buffer.resize(d - m_buffer.constData());
        maybeFlush();
    }
    void value(const QString& text)
    {
        separate();
        m_buffer += '"';
        const QByteArray utf8 = text.toUtf8();
        const qsizetype old = m_buffer.size();
        m_buffer.resize(old + 1 + utf8.size() * 6);
        char* d = m_buffer.data() + old;
        for (char c : utf8) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x80)
                d = put(d, u);
            else
                *d++ = c; // already UTF-8
        }
        *d++ = '"';
        m_buffer.resize(d - m_buffer.constData());
    }
    // False when the file could not take everything.
    bool flush()
    {
        if (!m_buffer.isEmpty() && std::fwrite(m_buffer.constData(), 1, size_t(m_buffer.size()),
                                               m_file) != size_t(m_buffer.size()))
            m_failed = true;
        m_buffer.resize(0);
        return !m_failed && std::fflush(m_file) == 0;
    }

private:
    static constexpr qsizetype kFlushAt = 1 << 20;

    void separate()
    {
        if (!m_first)
            m_buffer += ',';
        m_first = false;
    }
    void maybeFlush()
    {
        if (m_buffer.size() >= kFlushAt) {
            if (std::fwrite(m_buffer.constData(), 1, size_t(m_buffer.size()), m_file) !=
                size_t(m_buffer.size()))
                m_failed = true;
            m_buffer.resize(0);
        }
    }
    // True when none of the eight bytes needs escaping or encoding: all are
    // printable ASCII other than the quote and the backslash.
    static bool plainAscii8(std::uint64_t v)
    {
        constexpr std::uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
        auto hasZero = [](std::uint64_t x) { return (x - ones) & ~x & highs; };
        const std::uint64_t below0x20 = (v - ones * 0x20) & ~v & highs;
        return !((v & highs) | below0x20 | hasZero(v ^ (ones * 0x7F)) | hasZero(v ^ (ones * '"')) |
                 hasZero(v ^ (ones * '\\')));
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
    QByteArray m_buffer;
    bool m_first = true;
    bool m_failed = false;
};
