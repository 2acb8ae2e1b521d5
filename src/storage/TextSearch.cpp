#include "TextSearch.h"

#include "Win1252.h"

#include <cstring>

FoldedSearch::FoldedSearch(QByteArrayView needle) : m_needle(Win1252::toUpper(needle))
{
    const qsizetype m = m_needle.size();
    m_shift.fill(m > 0 ? m : 1);
    const unsigned char* t = Win1252::upperTable();
    for (qsizetype i = 0; i + 1 < m; ++i) {
        const unsigned char c = static_cast<unsigned char>(m_needle[i]);
        // Every byte that folds to c shifts like c.
        for (int b = 0; b < 256; ++b)
            if (t[b] == c)
                m_shift[std::size_t(b)] = m - 1 - i;
    }
}

qsizetype FoldedSearch::indexIn(QByteArrayView haystack, qsizetype from) const
{
    const qsizetype m = m_needle.size();
    const qsizetype n = haystack.size();
    if (from < 0)
        from = 0;
    if (m == 0)
        return from <= n ? from : -1;
    if (n - from < m)
        return -1;
    const unsigned char* t = Win1252::upperTable();
    const auto* h = reinterpret_cast<const unsigned char*>(haystack.data());
    const auto* p = reinterpret_cast<const unsigned char*>(m_needle.constData());
    const unsigned char last = p[m - 1];
    if (m == 1) {
        for (qsizetype i = from; i < n; ++i)
            if (t[h[i]] == last)
                return i;
        return -1;
    }
    qsizetype i = from;
    while (i <= n - m) {
        const unsigned char c = h[i + m - 1];
        if (t[c] == last) {
            qsizetype j = m - 2;
            while (j >= 0 && t[h[i + j]] == p[j])
                --j;
            if (j < 0)
                return i;
        }
        i += m_shift[c];
    }
    return -1;
}
