#pragma once

#include "StoredText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <cstring>

// A fixed-capacity string of up to N stored bytes (see StoredText), held the
// way the database records hold it: a length and the bytes. Longer input is
// cut to N bytes when it is stored, never inside a character's reference.
template <int N> class ShortString
{
    static_assert(N > 0 && N <= 255, "a short string holds at most 255 characters");

public:
    static constexpr int Capacity = N;

    ShortString() = default;
    ShortString(QByteArrayView bytes) { assign(bytes); }

    void assign(QByteArrayView bytes)
    {
        m_len = static_cast<unsigned char>(StoredText::cutPoint(bytes, N));
        if (m_len)
            std::memcpy(m_chars, bytes.data(), m_len);
    }
    void assignText(const QString& text) { assign(StoredText::encode(text)); }

    int size() const { return m_len; }
    bool isEmpty() const { return m_len == 0; }
    QByteArrayView view() const { return QByteArrayView(m_chars, m_len); }
    QByteArray bytes() const { return QByteArray(m_chars, m_len); }
    QString text() const { return StoredText::decode(view()); }

    friend bool operator==(const ShortString& a, const ShortString& b)
    {
        return a.view() == b.view();
    }

private:
    unsigned char m_len = 0;
    char m_chars[N];
};
