/*
 * Searches texts for one needle, which the constructor prepares once: folded as UTF-16 and, where
 * the code page has all its characters, as bytes. containedIn works on the stored bytes while each
 * stands for one character, and turns to TextFolding::foundInStored when a reference is present.
 * indexInBytes does the byte search, with vectors when both chosen needle bytes have few variants
 * and with a skip table otherwise. The searching methods change no member.
 */
#include "TextSearch.h"

#include "ByteScan.h"
#include "StoredText.h"
#include "Win1252.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>

namespace
{

struct Sse2 {
    using Vec = __m128i;
    static constexpr std::ptrdiff_t Width = 16;
    // The unaligned load lets a block start at any byte of the text.
    static Vec load(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const Vec*>(p)); }
    static Vec splat(unsigned char c) { return _mm_set1_epi8(char(c)); }
    static Vec eq(Vec a, Vec b) { return _mm_cmpeq_epi8(a, b); }
    static Vec orv(Vec a, Vec b) { return _mm_or_si128(a, b); }
    static Vec andv(Vec a, Vec b) { return _mm_and_si128(a, b); }
    // Bit k is the top bit of byte k, so after eq a match at byte 3 alone gives 8.
    static unsigned mask(Vec a) { return unsigned(_mm_movemask_epi8(a)); }
};

} // namespace
#endif

bool ByteScan::HaveWideVectors()
{
#if defined(__x86_64__) && defined(PITHBOOK_WIDE_VECTORS)
    // The processor is asked once; later calls read the stored answer.
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
#else
    return false;
#endif
}

// Members are initialised in the order the class declares them, so m_needle must stand before
// m_inBytes, which reads it.
FoldedSearch::FoldedSearch(QStringView needle, FoldOptions options)
    : m_needle(TextFolding::fold(needle, options)), m_options(options),
      m_inBytes(Win1252::canEncode(m_needle)), m_table(TextFolding::byteTable(options))
{
    if (!m_inBytes)
        return;
    m_bytes = Win1252::fromUnicode(m_needle);
    const qsizetype m = m_bytes.size();
    // A byte found nowhere in the needle lets the search move on by the needle's whole length.
    m_shift.fill(m > 0 ? m : 1);
    // Later places overwrite earlier ones, leaving the smallest shift: for "ABCAB", A gets 4 and
    // then 1. The last byte is left out, as its shift would be 0 and the search would stand still.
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
                // More than four variants give 0, which turns the vector scan off. With case and
                // accents both ignored, E has ten: e, è, é, ê, ë and their capitals.
                if (count == int(out.size()))
                    return 0;
                out[std::size_t(count++)] = static_cast<unsigned char>(b);
            }
        return count;
    };
    // The vector scan looks for the needle's two rarest bytes at their
    // distance; a common one such as the space would stop it everywhere.
    const auto byteAt = [this](qsizetype i) { return static_cast<unsigned char>(m_bytes[i]); };
    m_at1 = 0;
    for (qsizetype i = 1; i < m; ++i)
        if (ByteScan::RarenessOf(byteAt(i)) < ByteScan::RarenessOf(byteAt(m_at1)))
            m_at1 = i;
    // Starting at the opposite end keeps the two places apart; they coincide only for a needle of
    // one byte.
    m_at2 = m_at1 == 0 ? m - 1 : 0;
    for (qsizetype i = 0; i < m; ++i)
        if (i != m_at1 && ByteScan::RarenessOf(byteAt(i)) < ByteScan::RarenessOf(byteAt(m_at2)))
            m_at2 = i;
    if (m_at2 < m_at1)
        std::swap(m_at1, m_at2);
    m_count1 = variants(byteAt(m_at1), m_bytes1);
    m_count2 = variants(byteAt(m_at2), m_bytes2);
}

bool FoldedSearch::containedIn(QByteArrayView stored) const
{
    if (m_needle.isEmpty())
        return true;
    if (!m_inBytes)
        // Only a reference can stand for a character the code page lacks.
        return StoredText::hasReference(stored) &&
               TextFolding::foundInStored(m_needle, stored, m_options);
    // One pass over the bytes; it stops at the first '&' it meets, as one
    // may begin a reference. A match before any '&' is a match in the text.
    bool metAmpersand = false;
    const qsizetype at = indexInBytes(stored, &metAmpersand);
    if (!metAmpersand)
        return at >= 0;
    // The bytes of a reference must not be matched as text: "32" occurs in the bytes of "&#321;",
    // but the text holds only Ł.
    if (StoredText::hasReference(stored))
        return TextFolding::foundInStored(m_needle, stored, m_options);
    // Here each '&' is an ordinary character, so the search runs again without stopping at it.
    return indexInBytes(stored) >= 0;
}

qsizetype FoldedSearch::indexIn(QStringView text, qsizetype from) const
{
    // An empty needle is found at `from` itself, up to and including the end of the text.
    if (m_needle.isEmpty())
        return from >= 0 && from <= text.size() ? std::max<qsizetype>(from, 0) : -1;
    return TextFolding::find(m_needle, text, from, m_options);
}

qsizetype FoldedSearch::indexInBytesFrom(const unsigned char* h, qsizetype n,
                                         qsizetype from) const
{
    const qsizetype m = m_bytes.size();
    const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.constData());
    // Tries each place in turn; when fewer than m bytes remain after `from`, the loop does not
    // run.
    for (qsizetype i = from; i <= n - m; ++i) {
        qsizetype j = 0;
        while (j < m && m_table[h[i + j]] == p[j])
            ++j;
        if (j == m)
            return i;
    }
    return -1;
}

qsizetype FoldedSearch::indexInBytes(QByteArrayView haystack, bool* metAmpersand) const
{
    const qsizetype m = m_bytes.size();
    const qsizetype n = haystack.size();
    if (n < m) {
        // No match fits, yet an '&' is still reported to a caller that asked.
        if (metAmpersand && std::memchr(haystack.data(), '&', std::size_t(n)))
            *metAmpersand = true;
        return -1;
    }
    const unsigned char* t = m_table;
    const auto* h = reinterpret_cast<const unsigned char*>(haystack.data());
    const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.constData());
#ifdef __SSE2__
    if (m_count1 > 0 && m_count2 > 0) {
        const ByteScan::Needle needle{t, p, m, m_at1, m_at2, m_bytes1.data(), m_count1, m_bytes2.data(),
                                      m_count2};
        std::ptrdiff_t next = 0;
        const bool stop = metAmpersand != nullptr;
        const std::ptrdiff_t at =
            ByteScan::HaveWideVectors() ? ByteScan::FindInWideBlocks(needle, h, n, stop, next)
                                        : ByteScan::FindInBlocks<Sse2>(needle, h, n, stop, next);
        if (at == ByteScan::MetAmpersand) {
            *metAmpersand = true;
            return -1;
        }
        // When the blocks give no match, the places from `next` on are tried one by one.
        return at >= 0 ? at : indexInBytesFrom(h, n, next);
    }
#endif
    // Unlike the block scan, this looks through the whole text first, so an '&' behind a match
    // also ends the search; containedIn then decides by its second step.
    if (metAmpersand && std::memchr(h, '&', std::size_t(n))) {
        *metAmpersand = true;
        return -1;
    }
    const unsigned char last = p[m - 1];
    if (m == 1) {
        for (qsizetype i = 0; i < n; ++i)
            if (t[h[i]] == last)
                return i;
        return -1;
    }
    qsizetype i = 0;
    // Compares from the needle's last byte backwards. For "ABC" in "xxabc", the a at 2 shifts i by
    // 2, and the match at 2 is then found.
    while (i <= n - m) {
        const unsigned char c = h[i + m - 1];
        if (t[c] == last) {
            qsizetype j = m - 2;
            while (j >= 0 && t[h[i + j]] == p[j])
                --j;
            if (j < 0)
                return i;
        }
        // The shift depends on the text byte under the needle's end, whether or not that byte
        // matched, and is at least 1.
        i += m_shift[c];
    }
    return -1;
}
