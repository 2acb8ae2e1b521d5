#include "TextSearch.h"

#include "StoredText.h"
#include "Win1252.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

FoldedSearch::FoldedSearch(QStringView needle, FoldOptions options)
    : m_needle(TextFolding::fold(needle, options)), m_options(options),
      m_inBytes(Win1252::canEncode(m_needle)), m_table(TextFolding::byteTable(options))
{
    if (!m_inBytes)
        return;
    m_bytes = Win1252::fromUnicode(m_needle);
    const qsizetype m = m_bytes.size();
    m_shift.fill(m > 0 ? m : 1);
    for (qsizetype i = 0; i + 1 < m; ++i) {
        const unsigned char c = static_cast<unsigned char>(m_bytes[i]);
        // Every byte that folds to c shifts like c.
        for (int b = 0; b < 256; ++b)
            if (m_table[b] == c)
                m_shift[std::size_t(b)] = m - 1 - i;
    }
    if (m == 0)
        return;
    const auto variants = [this](unsigned char folded, std::array<unsigned char, 4>& out) {
        int count = 0;
        for (int b = 0; b < 256; ++b)
            if (m_table[b] == folded) {
                if (count == int(out.size()))
                    return 0;
                out[std::size_t(count++)] = static_cast<unsigned char>(b);
            }
        return count;
    };
    m_firstCount = variants(static_cast<unsigned char>(m_bytes[0]), m_firstBytes);
    m_lastCount = variants(static_cast<unsigned char>(m_bytes[m - 1]), m_lastBytes);
}

bool FoldedSearch::containedIn(QByteArrayView stored) const
{
    if (m_needle.isEmpty())
        return true;
    if (StoredText::hasReference(stored))
        return TextFolding::foundInStored(m_needle, stored, m_options);
    // A text of code-page characters only folds to code-page characters.
    return m_inBytes && indexInBytes(stored) >= 0;
}

qsizetype FoldedSearch::indexIn(QStringView text, qsizetype from) const
{
    if (m_needle.isEmpty())
        return from >= 0 && from <= text.size() ? std::max<qsizetype>(from, 0) : -1;
    return TextFolding::find(m_needle, text, from, m_options);
}

qsizetype FoldedSearch::indexInBytesFrom(const unsigned char* h, qsizetype n,
                                         qsizetype from) const
{
    const qsizetype m = m_bytes.size();
    const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.constData());
    for (qsizetype i = from; i <= n - m; ++i) {
        qsizetype j = 0;
        while (j < m && m_table[h[i + j]] == p[j])
            ++j;
        if (j == m)
            return i;
    }
    return -1;
}

qsizetype FoldedSearch::indexInBytes(QByteArrayView haystack) const
{
    const qsizetype m = m_bytes.size();
    const qsizetype n = haystack.size();
    if (n < m)
        return -1;
    const unsigned char* t = m_table;
    const auto* h = reinterpret_cast<const unsigned char*>(haystack.data());
    const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.constData());
#ifdef __SSE2__
    if (m_firstCount > 0 && m_lastCount > 0) {
        // Places whose byte folds to the needle's first and whose byte m - 1
        // further folds to its last, sixteen at a time; the bytes between are
        // compared at those places only.
        const auto anyOf = [](const std::array<unsigned char, 4>& bytes, int count, __m128i x) {
            __m128i hit = _mm_cmpeq_epi8(x, _mm_set1_epi8(char(bytes[0])));
            for (int k = 1; k < count; ++k)
                hit = _mm_or_si128(hit, _mm_cmpeq_epi8(x, _mm_set1_epi8(char(bytes[std::size_t(k)]))));
            return hit;
        };
        qsizetype i = 0;
        for (; i + m - 1 + 16 <= n; i += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + m - 1));
            unsigned mask = unsigned(_mm_movemask_epi8(
                _mm_and_si128(anyOf(m_firstBytes, m_firstCount, a), anyOf(m_lastBytes, m_lastCount, b))));
            while (mask) {
                const qsizetype at = i + qsizetype(__builtin_ctz(mask));
                qsizetype j = 1;
                while (j < m - 1 && t[h[at + j]] == p[j])
                    ++j;
                if (j >= m - 1)
                    return at;
                mask &= mask - 1;
            }
        }
        return indexInBytesFrom(h, n, i);
    }
#endif
    const unsigned char last = p[m - 1];
    if (m == 1) {
        for (qsizetype i = 0; i < n; ++i)
            if (t[h[i]] == last)
                return i;
        return -1;
    }
    qsizetype i = 0;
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
