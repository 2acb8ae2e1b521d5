#include "QuoteSearch.h"

#include "TextSearch.h"
#include "Win1252.h"

#include <QChar>
#include <QHash>

#include <array>

struct TextMatcher::Folded {
    explicit Folded(QByteArrayView pattern) : search(pattern) {}
    FoldedSearch search;
};

TextMatcher::TextMatcher(QByteArrayView pattern, bool caseSensitive, bool wholeWords)
    : m_pattern(pattern.toByteArray()), m_caseSensitive(caseSensitive), m_wholeWords(wholeWords)
{
    if (!caseSensitive)
        m_folded = std::make_unique<Folded>(pattern);
}

TextMatcher::~TextMatcher() = default;
TextMatcher::TextMatcher(TextMatcher&&) noexcept = default;
TextMatcher& TextMatcher::operator=(TextMatcher&&) noexcept = default;

bool TextMatcher::isWordCharacter(unsigned char c)
{
    static const std::array<bool, 256> table = [] {
        std::array<bool, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[std::size_t(b)] =
                QChar(Win1252::toUnicode(static_cast<unsigned char>(b))).isLetterOrNumber();
        return t;
    }();
    return table[c];
}

qsizetype TextMatcher::find(QByteArrayView text, qsizetype from) const
{
    return m_folded ? m_folded->search.indexIn(text, from) : text.indexOf(m_pattern, from);
}

bool TextMatcher::matches(QByteArrayView text) const
{
    if (m_pattern.isEmpty())
        return false;
    const qsizetype m = m_pattern.size();
    for (qsizetype at = find(text, 0); at >= 0; at = find(text, at + 1)) {
        if (!m_wholeWords)
            return true;
        const bool startsWord = at == 0 || !isWordCharacter(uchar(text[at - 1]));
        const bool endsWord = at + m >= text.size() || !isWordCharacter(uchar(text[at + m]));
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

namespace
{

// The folders a search walks, in tree order: the start folder, then (with
// sub-folders) every folder below it.
std::vector<const FolderNode*> searchedFolders(const Database& db, const SearchQuery& query)
{
    std::vector<const FolderNode*> out;
    const FolderNode* start = query.folderId >= 0 ? db.FindFolderNode(query.folderId) : nullptr;
    const bool wholeTree = !start;
    if (wholeTree)
        start = db.folders.firstNode();
    if (!start)
        return out;
    out.push_back(start);
    if (!wholeTree && !query.subFolders)
        return out;
    // Depth first without recursion: a damaged tree may be very deep.
    std::vector<std::pair<const FolderNode*, int>> stack{{start, 0}};
    while (!stack.empty()) {
        auto& [node, next] = stack.back();
        if (next >= node->childCount()) {
            stack.pop_back();
            continue;
        }
        const FolderNode* child = node->child(next++);
        out.push_back(child);
        stack.emplace_back(child, 0);
    }
    return out;
}

} // namespace

std::vector<SearchHit> SearchQuotes(const Database& db, const SearchQuery& query)
{
    std::vector<SearchHit> hits;
    if (query.isEmpty())
        return hits;
    const std::vector<const FolderNode*> folders = searchedFolders(db, query);
    const TextMatcher text(query.text, query.caseSensitive, query.wholeWords);
    const TextMatcher surname(query.surname, query.caseSensitive, query.wholeWords);

    // Each quotation's answer, worked out the first time a folder asks:
    // 0 not yet known, 1 a hit, 2 not.
    std::vector<unsigned char> known(db.quotes.size(), 0);
    QHash<std::int32_t, bool> authorMatches;
    const auto surnameMatches = [&](std::int32_t authorId) {
        auto it = authorMatches.constFind(authorId);
        if (it != authorMatches.cend())
            return *it;
        const int a = db.FindAuthorById(authorId);
        const bool ok = a >= 0 && surname.matches(db.authors[a].Surname.view());
        authorMatches.insert(authorId, ok);
        return ok;
    };
    const auto isHit = [&](int index) {
        unsigned char& k = known[std::size_t(index)];
        if (k == 0) {
            const TQuoteNodeData& q = db.quotes[std::size_t(index)];
            const bool ok = (text.isEmpty() || text.matches(q.Text)) &&
                            (surname.isEmpty() || surnameMatches(q.AuthorId));
            k = ok ? 1 : 2;
        }
        return k == 1;
    };

    for (const FolderNode* folder : folders) {
        const std::int32_t id = folder->data().FolderId;
        if (id <= 0) // the root and empty slots hold no quotations
            continue;
        for (int index : db.QuotesInFolder(id))
            if (isHit(index))
                hits.push_back({id, index});
    }
    return hits;
}

QByteArray SearchExtract(const TQuoteNodeData& quote)
{
    return quote.Text.left(75);
}

std::vector<int> RandomCandidates(const Database& db, const RandomFilter& filter)
{
    std::vector<int> out;
    const auto passes = [&filter](const TQuoteNodeData& q) {
        return q.isLive() && (!filter.favouritesOnly || q.Favorite == 1) &&
               (filter.minRating < 0 || q.Rating >= filter.minRating);
    };
    if (filter.folderId < 0) {
        for (std::size_t i = 0; i < db.quotes.size(); ++i)
            if (passes(db.quotes[i]))
                out.push_back(int(i));
        return out;
    }
    SearchQuery scope;
    scope.folderId = filter.folderId;
    if (!db.FindFolderNode(filter.folderId))
        return out;
    std::vector<unsigned char> taken(db.quotes.size(), 0);
    for (const FolderNode* folder : searchedFolders(db, scope)) {
        const std::int32_t id = folder->data().FolderId;
        if (id <= 0)
            continue;
        for (int index : db.QuotesInFolder(id))
            if (!taken[std::size_t(index)] && passes(db.quotes[std::size_t(index)]))
                taken[std::size_t(index)] = 1;
    }
    for (std::size_t i = 0; i < taken.size(); ++i)
        if (taken[i])
            out.push_back(int(i));
    return out;
}

int PickRandomQuote(const std::vector<int>& candidates, const std::function<int(int)>& draw)
{
    if (candidates.empty())
        return -1;
    const int k = draw(int(candidates.size()));
    if (k < 0 || k >= int(candidates.size()))
        return -1;
    return candidates[std::size_t(k)];
}

QByteArray RandomAuthorName(const Database& db, const TQuoteNodeData& quote)
{
    const int a = db.FindAuthorById(quote.AuthorId);
    if (a < 0)
        return {};
    const TAuthorNodeData& author = db.authors[a];
    return author.FirstName.bytes() + ' ' + author.Surname.bytes();
}

std::vector<int> LivePositions(const QuoteList& quotes)
{
    std::vector<int> out(quotes.size(), -1);
    int live = 0;
    for (std::size_t i = 0; i < quotes.size(); ++i)
        if (quotes[i].isLive())
            out[i] = live++;
    return out;
}
