#pragma once

#include "TextFolding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>

// A substring search, by default without regard to case (see FoldOptions).
// Prepared once per search text and then run over many texts: over stored
// texts (see StoredText) as their bytes where they hold only Windows-1252
// characters (Boyer-Moore-Horspool on folded bytes), as characters where
// they hold others.
class FoldedSearch
{
public:
    explicit FoldedSearch(QStringView needle, FoldOptions options = {});

    bool isEmpty() const { return m_needle.isEmpty(); }
    // True when the stored text holds the search text; an empty search text
    // is found everywhere.
    bool containedIn(QByteArrayView stored) const;
    // Where the search text starts in a text as shown, at or after `from`;
    // -1 when nowhere. It takes length() UTF-16 units there.
    qsizetype indexIn(QStringView text, qsizetype from = 0) const;
    qsizetype length() const { return m_needle.size(); }

private:
    // Given `metAmpersand`, stops with it set at the first '&' the search
    // meets (then -1), which may begin a reference.
    qsizetype indexInBytes(QByteArrayView haystack, bool* metAmpersand = nullptr) const;
    // From `from` on, by comparing every place; -1 when nowhere.
    qsizetype indexInBytesFrom(const unsigned char* h, qsizetype n, qsizetype from) const;

    QString m_needle; // folded
    FoldOptions m_options;
    bool m_inBytes = false; // the folded needle has a Windows-1252 form
    QByteArray m_bytes;     // and this is it
    const unsigned char* m_table = nullptr;
    std::array<qsizetype, 256> m_shift{};
    // Two places in the needle, and the bytes that fold to the needle's byte
    // at each (at most four; none when more do): the vector scan looks for
    // both at their distance, many places at a time (see ByteScan).
    qsizetype m_at1 = 0, m_at2 = 0;
    std::array<unsigned char, 4> m_bytes1{}, m_bytes2{};
    int m_count1 = 0, m_count2 = 0;
};
