#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>

// Case-insensitive substring search over Windows-1252 text, folding case the
// way Windows upper-cases those 256 codes. Prepared once per search text and
// then run over many texts (Boyer-Moore-Horspool on folded bytes).
class FoldedSearch
{
public:
    explicit FoldedSearch(QByteArrayView needle);

    bool isEmpty() const { return m_needle.isEmpty(); }
    const QByteArray& foldedNeedle() const { return m_needle; }
    // Position of the first occurrence at or after `from`, or -1. An empty
    // search text is found at `from`.
    qsizetype indexIn(QByteArrayView haystack, qsizetype from = 0) const;
    bool containedIn(QByteArrayView haystack) const { return indexIn(haystack) >= 0; }

private:
    QByteArray m_needle; // folded
    std::array<qsizetype, 256> m_shift{};
};
