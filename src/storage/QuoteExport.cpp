#include "QuoteExport.h"

#include "StoredText.h"
#include "TDateTime.h"
#include "Win1252.h"

#include <QHash>

#include <algorithm>
#include <charconv>

namespace QuoteExport
{

namespace
{

bool needsQuotes(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (c == ',' || c == '"' || c == '\n' || c == '\r')
            return true;
    return false;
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

} // namespace

QByteArray csvField(const QString& value)
{
    QByteArray out;
    appendField(out, value.toUtf8());
    return out;
}

namespace
{

// A stored text as its field: code-page bytes straight to UTF-8, a text
// holding references through its characters.
void appendStoredField(QByteArray& out, QByteArrayView stored)
{
    if (StoredText::hasReference(stored)) {
        out += csvField(StoredText::decode(stored));
        return;
    }
    const bool quoted = needsQuotes(stored);
    if (quoted)
        out += '"';
    const char* p = stored.data();
    const char* const end = p + stored.size();
    while (p < end) {
        // A run of plain ASCII at once.
        const char* run = p;
        while (p < end && static_cast<unsigned char>(*p) < 0x80 && *p != '"')
            ++p;
        out.append(run, p - run);
        if (p == end)
            break;
        const auto c = static_cast<unsigned char>(*p++);
        if (c == '"') {
            out += quoted ? "\"\"" : "\"";
            continue;
        }
        const char16_t u = Win1252::toUnicode(c);
        if (u < 0x800) {
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        } else {
            out += char(0xE0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 0x3F));
            out += char(0x80 | (u & 0x3F));
        }
    }
    if (quoted)
        out += '"';
}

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

CsvWriter::CsvWriter(const Database& db, Write write) : m_db(db), m_write(std::move(write)) {}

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
    appendStoredField(m_chunk, text);
    m_chunk += ',';
    auto author = m_authorFields.constFind(q.AuthorId);
    if (author == m_authorFields.cend()) {
        const int a = m_db.FindAuthorById(q.AuthorId);
        author = m_authorFields.insert(
            q.AuthorId, csvField(a >= 0 ? m_db.authors[a].displayName() : QString()));
    }
    m_chunk += *author;
    m_chunk += ',';
    appendFolders(q);
    m_chunk += ',';
    appendStoredField(m_chunk, q.Source.view());
    // Room for ",year,rating,f,date\r\n".
    char tail[2 * 12 + 6 + DateTimeValue::IsoTextMax + 4];
    char* p = tail;
    *p++ = ',';
    p = std::to_chars(p, p + 12, q.QuoteYear).ptr;
    *p++ = ',';
    p = std::to_chars(p, p + 12, q.Rating).ptr;
    *p++ = ',';
    *p++ = q.Favorite != 0 ? '1' : '0';
    *p++ = ',';
    p += DateTimeValue::isoTextInto(q.DateAdded, p);
    *p++ = '\r';
    *p++ = '\n';
    m_chunk.append(tail, p - tail);
    ++m_rows;
    return flushFull();
}

// The folder field: the path of each folder the quotation is filed in, as
// folderPaths gives them, each path made once.
void CsvWriter::appendFolders(const QuoteRecord& q)
{
    m_folders.resize(0);
    bool first = true;
    for (std::size_t s = 0; s < q.FolderIds.size(); ++s) {
        const std::int32_t id = q.FolderIds[s];
        if (id <= 0 ||
            std::find(q.FolderIds.begin(), q.FolderIds.begin() + s, id) != q.FolderIds.begin() + s)
            continue;
        auto path = m_folderPaths.constFind(id);
        if (path == m_folderPaths.cend()) {
            const FolderNode* node = m_db.FindFolderNode(id);
            path = m_folderPaths.insert(id, node ? pathOf(node).toUtf8() : QByteArray());
            if (!node)
                m_missingFolders.insert(id);
        }
        if (m_missingFolders.contains(id))
            continue;
        if (!first)
            m_folders += " | ";
        first = false;
        m_folders += *path;
    }
    appendField(m_chunk, m_folders);
}

bool CsvWriter::flushFull()
{
    if (m_chunk.size() < (1 << 20))
        return true;
    const bool ok = m_write(m_chunk);
    m_chunk.clear();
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
