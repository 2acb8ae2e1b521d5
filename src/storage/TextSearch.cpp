#include "TextSearch.h"

#include "StoredText.h"
#include "Win1252.h"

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

qsizetype FoldedSearch::indexInBytes(QByteArrayView haystack) const
{
    const qsizetype m = m_bytes.size();
    const qsizetype n = haystack.size();
    if (n < m)
        return -1;
    const unsigned char* t = m_table;
    const auto* h = reinterpret_cast<const unsigned char*>(haystack.data());
    const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.constData());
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
