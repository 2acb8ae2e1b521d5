#include "storage/QuoteSearch.h"
#include "storage/TextFolding.h"
#include "storage/StoredText.h"

#include <QChar>
#include <QList>

namespace
{

// The rules written out the slow way: every folder of the scope, every
// quotation of the list, the texts read and folded whole and compared
// position by position.
char32_t codePointAround(const QString& t, qsizetype i, bool before)
{
    if (before) {
        if (i >= 2 && t[i - 1].isLowSurrogate() && t[i - 2].isHighSurrogate())
            return QChar::surrogateToUcs4(t[i - 2], t[i - 1]);
        return t[i - 1].unicode();
    }
    if (i + 1 < t.size() && t[i].isHighSurrogate() && t[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(t[i], t[i + 1]);
    return t[i].unicode();
}

bool contains(const QByteArray& stored, const QString& needleText, FoldOptions options,
              bool wholeWords)
{
    if (needleText.isEmpty())
        return false;
    const QString text = StoredText::decode(stored);
    const QString hay = TextFolding::fold(text, options);
    const QString needle = TextFolding::fold(needleText, options);
    const auto word = [&text](qsizetype i, bool before) {
        if (before ? i <= 0 : i >= text.size())
            return false;
        return QChar::isLetterOrNumber(codePointAround(text, i, before));
    };
    for (qsizetype at = 0; at + needle.size() <= hay.size(); ++at) {
        if (QStringView(hay).sliced(at, needle.size()) != needle)
            continue;
        if (!wholeWords || (!word(at, true) && !word(at + needle.size(), false)))
            return true;
    }
    return false;
}

std::vector<SearchHit> plainScan(const Database& db, const SearchQuery& q)
{
    std::vector<SearchHit> out;
    if (q.text.isEmpty() && q.surname.isEmpty())
        return out;
    const FolderNode* start = q.folderId >= 0 ? db.FindFolderNode(q.folderId) : nullptr;
    const bool all = !start;
    if (all)
        start = db.folders.firstNode();
    for (FolderNode* f : db.folders.preOrder()) {
        if (f != start && !(f->isInside(start) && (all || q.subFolders)))
            continue;
        const std::int32_t id = f->data().FolderId;
        for (std::size_t i = 0; i < db.quotes.size(); ++i) {
            const QuoteRecord& quote = db.quotes[i];
            if (!quote.isLive() || id <= 0 || !quote.inFolder(id))
                continue;
            bool hit =
                q.text.isEmpty() || contains(quote.Text, q.text, q.foldOptions(), q.wholeWords);
            if (hit && !q.surname.isEmpty()) {
                const int a = db.FindAuthorById(quote.AuthorId);
                hit = a >= 0 && contains(db.authors[a].Surname.bytes(), q.surname, q.foldOptions(),
                                         q.wholeWords);
            }
            if (hit)
                out.push_back({id, int(i)});
        }
    }
    return out;
}

FolderNode* folder(Database& db, FolderNode* parent, std::int32_t id, const char* name)
{
    FolderRecord d;
    d.FolderId = id;
    d.Name.assign(name);
    return db.folders.insert(parent, d);
}

void author(Database& db, std::int32_t id, QByteArrayView surname, bool deleted)
{
    AuthorRecord a;
    a.AuthorId = id;
    a.Surname.assign(surname);
    a.Deleted = deleted ? 1 : 0;
    db.authors.append(a);
}

// A tree as damaged files may give it: a folder id twice and a second
// top-level node, which a whole-tree search does not reach.
// Pithbook(0) { A(200) { B(201) { C(202) } }, D(203) { E(204) }, F(205) { B2(201) } }, G(206)
void buildTree(Database& db)
{
    FolderNode* root = folder(db, nullptr, 0, "Pithbook");
    FolderNode* a = folder(db, root, 200, "A");
    folder(db, folder(db, a, 201, "B"), 202, "C");
    folder(db, folder(db, root, 203, "D"), 204, "E");
    folder(db, folder(db, root, 205, "F"), 201, "B2");
    folder(db, nullptr, 206, "G");
}

std::int32_t folderOf(unsigned char b)
{
    static constexpr std::int32_t ids[] = {0, -1, 199, 200, 201, 202, 203, 204, 205, 206};
    return ids[b % std::size(ids)];
}

} // namespace

// Input: two bytes of options, then pieces separated by NUL: the text to
// find, the surname to find, the authors' surnames (up to five), an empty
// piece, then the quotations, each a byte naming its author and deleted
// flag, three bytes naming folders, and its text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const QList<QByteArray> pieces =
        QByteArray(reinterpret_cast<const char*>(data) + 2, qsizetype(size) - 2).split('\0');
    SearchQuery query;
    query.caseSensitive = data[0] & 1;
    query.wholeWords = data[0] & 2;
    query.subFolders = data[0] & 4;
    query.folderId = folderOf(data[1]);
    query.ignoreAccents = data[0] & 8;
    // Stored forms: references give the search texts of every script.
    query.text = StoredText::decode(pieces.value(0));
    query.surname = StoredText::decode(pieces.value(1));

    Database db;
    buildTree(db);
    qsizetype p = 2;
    for (std::int32_t id = 1; p < pieces.size() && !pieces[p].isEmpty() && id <= 5; ++p, ++id)
        author(db, id, pieces[p], id == 4);
    for (++p; p < pieces.size(); ++p) {
        const QByteArray& piece = pieces[p];
        if (piece.size() < 4)
            continue;
        QuoteRecord q;
        q.AuthorId = uchar(piece[0]) % 8; // 0, 6, 7: no such author
        q.Deleted = (uchar(piece[0]) & 0x80) ? 1 : 0;
        for (std::size_t s = 0; s < 3; ++s)
            q.FolderIds[s] = folderOf(uchar(piece[qsizetype(s) + 1]));
        q.Text = piece.mid(4);
        q.TextLength = std::int32_t(q.Text.size());
        db.quotes.push_back(q);
    }

    const std::vector<SearchHit> hits = SearchQuotes(db, query);
    const std::vector<SearchHit> expected = plainScan(db, query);
    if (hits.size() != expected.size())
        __builtin_trap();
    for (std::size_t i = 0; i < hits.size(); ++i)
        if (hits[i].folderId != expected[i].folderId ||
            hits[i].quoteIndex != expected[i].quoteIndex)
            __builtin_trap();

    // The matcher alone, on every text, with the query's options.
    const TextMatcher matcher(query.text, query.foldOptions(), query.wholeWords);
    for (const QuoteRecord& q : db.quotes)
        if (matcher.matches(q.Text) !=
            contains(q.Text, query.text, query.foldOptions(), query.wholeWords))
            __builtin_trap();
    return 0;
}
