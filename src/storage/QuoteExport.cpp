#include "QuoteExport.h"

#include "StoredText.h"
#include "TDateTime.h"
#include "Win1252.h"

#include <QHash>

#include <algorithm>
#include <charconv>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace QuoteExport
{

namespace
{

bool isSpecial(char c)
{
    return c == ',' || c == '"' || c == '\n' || c == '\r';
}

// Whether a field must be quoted: it holds a comma, a quote or a line break.
bool needsQuotes(QByteArrayView bytes)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
#ifdef __SSE2__
    const __m128i comma = _mm_set1_epi8(','), quote = _mm_set1_epi8('"');
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, comma), _mm_cmpeq_epi8(v, quote)),
                                          _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
        if (_mm_movemask_epi8(hits) != 0)
            return true;
    }
#endif
    return std::any_of(p, end, isSpecial);
}

// A field's UTF-8 as it is written: quoted, its quotes doubled, where needed.
void appendField(QByteArray& out, QByteArrayView utf8)
{
    if (!needsQuotes(utf8)) {
        out += utf8;
        return;
    }
    out += '"';
    for (const char c : utf8) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

QByteArray quotedField(QByteArrayView utf8)
{
    QByteArray out;
    appendField(out, utf8);
    return out;
}

} // namespace

QByteArray csvField(const QString& value)
{
    return quotedField(value.toUtf8());
}

namespace
{

// A stored text as its field: code-page bytes straight to UTF-8, a text
// holding references through its characters (made at once, rare).
class StoredField
{
public:
    explicit StoredField(QByteArrayView stored)
        : m_stored(stored), m_made(StoredText::hasReference(stored))
    {
        if (m_made)
            m_field = csvField(StoredText::decode(stored));
    }
    // The most it takes: a code-page byte takes at most three bytes of
    // UTF-8, a quote doubled two, and the field's own quotes two more.
    qsizetype room() const { return m_made ? m_field.size() : 3 * m_stored.size() + 2; }
    // Writes the field at `o`, which has room(); gives where it ends.
    char* put(char* o) const
    {
        if (m_made)
            return std::copy(m_field.cbegin(), m_field.cend(), o);
        const bool quoted = needsQuotes(m_stored);
        if (quoted)
            *o++ = '"';
        const char* p = m_stored.data();
        const char* const end = p + m_stored.size();
        while (p < end) {
#ifdef __SSE2__
            // Sixteen bytes of plain ASCII without a quote at once.
            const __m128i quote = _mm_set1_epi8('"');
            for (; end - p >= 16; p += 16, o += 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                if (_mm_movemask_epi8(_mm_or_si128(v, _mm_cmpeq_epi8(v, quote))) != 0)
                    break;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
            }
            if (p == end)
                break;
#endif
            const auto c = static_cast<unsigned char>(*p++);
            if (c < 0x80) {
                *o++ = char(c);
                if (c == '"') // a field holding a quote is quoted
                    *o++ = '"';
                continue;
            }
            const char16_t u = Win1252::toUnicode(c);
            if (u < 0x800) {
                *o++ = char(0xC0 | (u >> 6));
                *o++ = char(0x80 | (u & 0x3F));
            } else {
                *o++ = char(0xE0 | (u >> 12));
                *o++ = char(0x80 | ((u >> 6) & 0x3F));
                *o++ = char(0x80 | (u & 0x3F));
            }
        }
        if (quoted)
            *o++ = '"';
        return o;
    }

private:
    QByteArrayView m_stored;
    bool m_made;
    QByteArray m_field;
};

// Names from below the top folder down to the folder, joined by "/".
QString pathOf(const FolderNode* node)
{
    QStringList names;
    for (const FolderNode* n = node; n && n->parent(); n = n->parent())
        names.prepend(n->data().Name.text());
    if (names.isEmpty() && node) // a top-level folder of its own
        names << node->data().Name.text();
    return names.join(u'/');
}
} // namespace

QString folderPaths(const Database& db, const QuoteRecord& q)
{
    QStringList paths;
    for (std::size_t s = 0; s < q.FolderIds.size(); ++s) {
        const std::int32_t id = q.FolderIds[s];
        if (id <= 0 ||
            std::find(q.FolderIds.begin(), q.FolderIds.begin() + s, id) != q.FolderIds.begin() + s)
            continue;
        if (const FolderNode* node = db.FindFolderNode(id))
            paths << pathOf(node);
    }
    return paths.join(QStringLiteral(" | "));
}

CsvWriter::CsvWriter(const Database& db, Write write) : m_db(db), m_write(std::move(write))
{
    m_chunk.reserve(kChunk + (kChunk >> 2));
}

bool CsvWriter::header(bool byteOrderMark)
{
    if (byteOrderMark)
        m_chunk += "\xEF\xBB\xBF";
    m_chunk += Header;
    m_chunk += "\r\n";
    return true;
}

bool CsvWriter::row(const QuoteRecord& q, QByteArrayView text)
{
    auto author = m_authorFields.constFind(q.AuthorId);
    if (author == m_authorFields.cend()) {
        const int a = m_db.FindAuthorById(q.AuthorId);
        author = m_authorFields.insert(
            q.AuthorId, csvField(a >= 0 ? m_db.authors[a].displayName() : QString()));
    }
    const QByteArray& folders = folderField(q);
    const StoredField quotation(text), source(q.Source.view());
    // The row is written in place, into room for the most it can take.
    // Seven commas, year and rating, the favourite's digit, the date, CR LF.
    constexpr qsizetype kRestRoom = 7 + 2 * 12 + 1 + DateTimeValue::IsoTextMax + 2;
    const qsizetype start = m_chunk.size();
    m_chunk.resize(start + quotation.room() + author->size() + folders.size() + source.room() +
                   kRestRoom);
    char* o = quotation.put(m_chunk.data() + start);
    *o++ = ',';
    o = std::copy(author->cbegin(), author->cend(), o);
    *o++ = ',';
    o = std::copy(folders.cbegin(), folders.cend(), o);
    *o++ = ',';
    o = source.put(o);
    *o++ = ',';
    o = std::to_chars(o, o + 12, q.QuoteYear).ptr;
    *o++ = ',';
    o = std::to_chars(o, o + 12, q.Rating).ptr;
    *o++ = ',';
    *o++ = q.Favorite != 0 ? '1' : '0';
    *o++ = ',';
    o += DateTimeValue::isoTextInto(q.DateAdded, o);
    *o++ = '\r';
    *o++ = '\n';
    m_chunk.resize(o - m_chunk.constData());
    ++m_rows;
    return flushFull();
}

// The folder field: the path of each folder the quotation is filed in, as
// folderPaths gives them, each path made once, and the field of a
// quotation filed in one folder only made once too.
const QByteArray& CsvWriter::folderField(const QuoteRecord& q)
{
    std::int32_t only = -1;
    bool several = false;
    for (const std::int32_t id : q.FolderIds)
        if (id > 0 && id != only) {
            several = only > 0;
            if (several)
                break;
            only = id;
        }
    bool first = true;
    m_folders.resize(0);
    if (!several) {
        auto field = m_singleFolderFields.constFind(only);
        if (field == m_singleFolderFields.cend()) {
            appendPath(only, first);
            field = m_singleFolderFields.insert(only, quotedField(m_folders));
        }
        return *field;
    }
    for (std::size_t s = 0; s < q.FolderIds.size(); ++s) {
        const std::int32_t id = q.FolderIds[s];
        if (id > 0 &&
            std::find(q.FolderIds.begin(), q.FolderIds.begin() + s, id) == q.FolderIds.begin() + s)
            appendPath(id, first);
    }
    m_folderField = quotedField(m_folders);
    return m_folderField;
}

// The path of folder `id` after those in m_folders (`first`: none yet);
// nothing for a folder that is gone.
void CsvWriter::appendPath(std::int32_t id, bool& first)
{
    auto path = m_folderPaths.constFind(id);
    if (path == m_folderPaths.cend()) {
        const FolderNode* node = id > 0 ? m_db.FindFolderNode(id) : nullptr;
        path = m_folderPaths.insert(id, node ? pathOf(node).toUtf8() : QByteArray());
        if (!node)
            m_missingFolders.insert(id);
    }
    if (m_missingFolders.contains(id))
        return;
    if (!first)
        m_folders += " | ";
    first = false;
    m_folders += *path;
}

bool CsvWriter::flushFull()
{
    if (m_chunk.size() < kChunk)
        return true;
    const bool ok = m_write(m_chunk);
    m_chunk.resize(0); // its room is kept for the next chunk
    return ok;
}

bool CsvWriter::finish()
{
    const bool ok = m_chunk.isEmpty() || m_write(m_chunk);
    m_chunk.clear();
    return ok;
}

bool writeCsv(const Database& db, std::int32_t folderId, bool byteOrderMark,
              const std::function<bool(const QByteArray&)>& write, int* rows)
{
    CsvWriter csv(db, write);
    csv.header(byteOrderMark);
    const auto row = [&csv](const QuoteRecord& q) { return csv.row(q, QByteArrayView(q.Text)); };
    if (folderId != -1) {
        for (int i : db.QuotesInFolder(folderId))
            if (!row(db.quotes[std::size_t(i)]))
                return false;
    } else {
        for (const QuoteRecord& q : db.quotes)
            if (q.isLive() && !row(q))
                return false;
    }
    if (rows)
        *rows = csv.rows();
    return csv.finish();
}

} // namespace QuoteExport
