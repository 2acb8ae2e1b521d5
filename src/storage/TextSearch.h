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
    qsizetype indexInBytes(QByteArrayView haystack) const;
    // From `from` on, by comparing every place; -1 when nowhere.
    qsizetype indexInBytesFrom(const unsigned char* h, qsizetype n, qsizetype from) const;

    QString m_needle; // folded
    FoldOptions m_options;
    bool m_inBytes = false; // the folded needle has a Windows-1252 form
    QByteArray m_bytes;     // and this is it
    const unsigned char* m_table = nullptr;
    std::array<qsizetype, 256> m_shift{};
    // The bytes that fold to the first and to the last byte of the needle
    // (at most four of each; none when more do): the vector scan looks for
    // both at their distance, sixteen places at a time.
    std::array<unsigned char, 4> m_firstBytes{}, m_lastBytes{};
    int m_firstCount = 0, m_lastCount = 0;
};
