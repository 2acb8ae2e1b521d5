#include "QuoteExport.h"

#include "TDateTime.h"
#include "StoredText.h"

namespace QuoteExport
{

QByteArray csvField(const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    if (!utf8.contains(',') && !utf8.contains('"') && !utf8.contains('\n') && !utf8.contains('\r'))
        return utf8;
    QByteArray out;
    out.reserve(utf8.size() + 8);
    out += '"';
    for (char c : utf8) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

namespace
{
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

QString folderPaths(const Database& db, const TQuoteNodeData& q)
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

bool writeCsv(const Database& db, std::int32_t folderId, bool byteOrderMark,
              const std::function<bool(const QByteArray&)>& write, int* rows)
{
    QByteArray chunk;
    if (byteOrderMark)
        chunk += "\xEF\xBB\xBF";
    chunk += Header;
    chunk += "\r\n";
    int n = 0;
    auto row = [&](const TQuoteNodeData& q) {
        const int a = db.FindAuthorById(q.AuthorId);
        const QString author = a >= 0 ? db.authors[a].displayName() : QString();
        chunk += csvField(StoredText::decode(q.Text)) + ',' + csvField(author) + ',' +
                 csvField(folderPaths(db, q)) + ',' + csvField(q.Source.text()) + ',' +
                 QByteArray::number(q.QuoteYear) + ',' + QByteArray::number(q.Rating) + ',' +
                 QByteArray::number(q.Favorite != 0 ? 1 : 0) + ',' +
                 DateTimeValue::isoText(q.DateAdded).toLatin1() + "\r\n";
        ++n;
        if (chunk.size() >= (1 << 20)) {
            if (!write(chunk))
                return false;
            chunk.clear();
        }
        return true;
    };
    if (folderId != -1) {
        for (int i : db.QuotesInFolder(folderId))
            if (!row(db.quotes[std::size_t(i)]))
                return false;
    } else {
        for (const TQuoteNodeData& q : db.quotes)
            if (q.isLive() && !row(q))
                return false;
    }
    if (rows)
        *rows = n;
    return chunk.isEmpty() || write(chunk);
}

} // namespace QuoteExport
