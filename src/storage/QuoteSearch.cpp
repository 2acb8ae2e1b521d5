/*
 * Finds quotations by text and author surname, and lists those a random draw may choose from. A
 * pattern is folded once and compared with text bytes through a folding table; texts holding
 * references go to TextFolding instead. SearchQuotes tests quotations in list order and then
 * gathers hits in folder order, while StreamingSearch takes quotations one at a time and sorts its
 * hits at the end. Both, like the random draws limited to a folder, get their folders from the
 * same walk of the tree.
 */
#include "QuoteSearch.h"

#include "StoredText.h"
#include "TextFolding.h"
#include "Win1252.h"

#include <QChar>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The search itself, over texts held as Windows-1252 bytes: candidates are
// the places where the first and the last character of the pattern both
// stand (in either case), sixteen places at a time where the processor
// allows; each candidate is then compared whole.
struct TextMatcher::Folded {
    // The pattern has to be folded already, with the same options: text bytes go through the table
    // before they are compared, pattern bytes do not.
    Folded(QByteArrayView foldedPattern, FoldOptions options)
        : needle(foldedPattern.toByteArray()), table(TextFolding::byteTable(options))
    {
        if (needle.isEmpty())
            return;
        // Collects the bytes that fold to c. Without case, 'a' gives 0x41 and 0x61; a character
        // that only its own byte folds to fills both places, so both comparisons in find look for
        // it. A third byte, as can happen when accents are ignored, does not fit and leaves find
        // to its plain loop.
        const auto variants = [this](unsigned char c, unsigned char out[2]) {
            int k = 0;
            out[0] = out[1] = c;
            for (int b = 0; b < 256; ++b)
                if (table[b] == c) {
                    if (k == 2)
                        return false; // more than two bytes fold together
                    out[k++] = static_cast<unsigned char>(b);
                }
            return true;
        };
        paired = variants(uchar(needle.front()), first) && variants(uchar(needle.back()), last);
    }

    // The caller makes sure that needle.size() bytes can be read from h; nothing is checked here.
    bool matchesAt(const unsigned char* h) const
    {
        const auto* p = reinterpret_cast<const unsigned char*>(needle.constData());
        for (qsizetype j = 0; j < needle.size(); ++j)
            if (table[h[j]] != p[j])
                return false;
        return true;
    }

    qsizetype find(QByteArrayView text, qsizetype from) const
    {
        const qsizetype m = needle.size();
        const qsizetype n = text.size();
        if (from < 0)
            from = 0;
        if (m == 0 || n - from < m)
            return -1;
        const auto* h = reinterpret_cast<const unsigned char*>(text.data());
        qsizetype i = from;
#if defined(__SSE2__)
        if (paired) {
            const __m128i f0 = _mm_set1_epi8(char(first[0])), f1 = _mm_set1_epi8(char(first[1]));
            const __m128i l0 = _mm_set1_epi8(char(last[0])), l1 = _mm_set1_epi8(char(last[1]));
            // The second load ends at byte i + m + 14, which must lie inside the text. With m = 5
            // and n = 40 the blocks start at 0 and 16, and the plain loop below takes places 32 to
            // 35.
            for (; i + m - 1 + 16 <= n; i += 16) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + m - 1));
                const __m128i both =
                    _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(a, f0), _mm_cmpeq_epi8(a, f1)),
                                  _mm_or_si128(_mm_cmpeq_epi8(b, l0), _mm_cmpeq_epi8(b, l1)));
                unsigned mask = unsigned(_mm_movemask_epi8(both));
                // Bit k stands for place i + k. Taking the lowest bit first and then clearing it
                // finds the leftmost match: a mask of binary 1010 tries i + 1, then i + 3.
                while (mask) {
                    const int bit = __builtin_ctz(mask);
                    if (matchesAt(h + i + bit))
                        return i + bit;
                    mask &= mask - 1;
                }
            }
        }
#endif
        // Takes the places the blocks left over, or all of them when paired is false or SSE2 is
        // not there.
        const unsigned char f = uchar(needle.front());
        for (; i + m <= n; ++i)
            if (table[h[i]] == f && matchesAt(h + i))
                return i;
        return -1;
    }

    QByteArray needle; // folded
    const unsigned char* table;
    unsigned char first[2]{}, last[2]{}; // the bytes that fold to the first and last character
    bool paired = false;
};

TextMatcher::TextMatcher(QStringView pattern, FoldOptions options, bool wholeWords)
    : m_pattern(TextFolding::fold(pattern, options)), m_options(options), m_wholeWords(wholeWords)
{
    if (Win1252::canEncode(m_pattern))
        m_folded = std::make_unique<Folded>(Win1252::fromUnicode(m_pattern), options);
}

// Defined here, where Folded is complete: unique_ptr cannot delete a type that is only declared.
TextMatcher::~TextMatcher() = default;
TextMatcher::TextMatcher(TextMatcher&&) noexcept = default;
TextMatcher& TextMatcher::operator=(TextMatcher&&) noexcept = default;

bool TextMatcher::isWordCharacter(unsigned char c)
{
    static const std::array<bool, 256> table = [] {
        std::array<bool, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[std::size_t(b)] =
                TextFolding::isWordCharacter(Win1252::toUnicode(static_cast<unsigned char>(b)));
        return t;
    }();
    return table[c];
}

bool TextMatcher::matches(QByteArrayView text) const
{
    if (m_pattern.isEmpty())
        return false;
    // Has to come before the m_folded test: a pattern with no Windows-1252 form has no m_folded,
    // but is still looked for in a text with references.
    if (StoredText::hasReference(text))
        return TextFolding::foundInStored(m_pattern, text, m_options, m_wholeWords);
    // A text of code-page characters only folds to code-page characters.
    if (!m_folded)
        return false;
    const qsizetype m = m_folded->needle.size();
    // Resumes one byte after a rejected place, not m bytes, so that overlapping matches are tried
    // too. For the whole word "art" in "start art", place 2 fails because a 't' precedes it, and
    // place 6 is accepted because the text ends after it.
    for (qsizetype at = m_folded->find(text, 0); at >= 0; at = m_folded->find(text, at + 1)) {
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
    // An id that is not in the tree falls back to the whole tree, like -1. A caller that wants
    // nothing for an unknown folder has to check first, as RandomCandidates does.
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
        // Both names refer into the stack, and emplace_back below may move its elements, so
        // neither may be used after it. next is raised in place before that, which is how the walk
        // later resumes at the following child.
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

// Whether an author's surname matches, worked out once per author.
class SurnameTest
{
public:
    SurnameTest(const Database& db, const SearchQuery& query)
        : m_db(db), m_matcher(query.surname, query.foldOptions(), query.wholeWords)
    {
    }
    bool isEmpty() const { return m_matcher.isEmpty(); }
    bool matches(std::int32_t authorId)
    {
        auto it = m_known.constFind(authorId);
        if (it != m_known.cend())
            return *it;
        // An id without an author is remembered as no match too, so it is not looked up again.
        const int a = m_db.FindAuthorById(authorId);
        const bool ok = a >= 0 && m_matcher.matches(m_db.authors[a].Surname.view());
        m_known.insert(authorId, ok);
        return ok;
    }

private:
    const Database& m_db;
    TextMatcher m_matcher;
    QHash<std::int32_t, bool> m_known;
};

} // namespace

std::vector<SearchHit> SearchQuotes(const Database& db, const SearchQuery& query)
{
    std::vector<SearchHit> hits;
    // An empty part lets everything through, so without this a query with both parts empty would
    // return every quotation in the searched folders.
    if (query.isEmpty())
        return hits;
    const std::vector<const FolderNode*> folders = searchedFolders(db, query);
    const TextMatcher text(query.text, query.foldOptions(), query.wholeWords);
    SurnameTest surname(db, query);

    // Each quotation's answer: 0 not asked for, 1 a hit, 2 not. The
    // quotations of the searched folders are marked first and then tested in
    // list order, each once: the texts lie in memory in that order, and
    // reading them so is several times faster than in folder order.
    std::vector<unsigned char> known(db.quotes.size(), 0);
    for (const FolderNode* folder : folders)
        if (folder->data().FolderId > 0)
            for (int index : db.QuotesInFolder(folder->data().FolderId))
                known[std::size_t(index)] = 2;
    for (std::size_t i = 0; i < known.size(); ++i) {
        if (!known[i])
            continue;
        const QuoteRecord& q = db.quotes[i];
        if ((text.isEmpty() || text.matches(q.Text)) &&
            (surname.isEmpty() || surname.matches(q.AuthorId)))
            known[i] = 1;
    }
    const auto isHit = [&known](int index) { return known[std::size_t(index)] == 1; };

    // A second pass puts the hits in folder order. Quotation 5 filed in searched folders 2 and 7
    // gives two hits, {2, 5} and {7, 5}, though it was tested once.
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

struct StreamingSearch::Impl {
    Impl(const Database& db, const SearchQuery& query)
        : text(query.text, query.foldOptions(), query.wholeWords), surname(db, query),
          empty(query.isEmpty())
    {
        // An id maps to a list of places, so an id met twice in the tree yields hits at both, as
        // the folder loop in SearchQuotes does.
        const std::vector<const FolderNode*> folders = searchedFolders(db, query);
        for (std::size_t i = 0; i < folders.size(); ++i)
            if (const std::int32_t id = folders[i]->data().FolderId; id > 0)
                placesOf[id].push_back(int(i));
    }

    TextMatcher text;
    SurnameTest surname;
    bool empty;
    QHash<std::int32_t, std::vector<int>> placesOf; // folder id -> its places in tree order
    int index = 0;                                  // of the next quotation in the list
    int live = 0;                                   // live quotations so far
    std::vector<std::pair<int, Hit>> hits;          // with the folder's place
};

StreamingSearch::StreamingSearch(const Database& db, const SearchQuery& query)
    : d(std::make_unique<Impl>(db, query))
{
}

StreamingSearch::~StreamingSearch() = default;

void StreamingSearch::consider(const QuoteRecord& quote, QByteArrayView text)
{
    // The counters advance before the query is tested, or later hits would carry wrong numbers.
    // index counts deleted quotations and live does not: for live, deleted, live the third gets
    // index 2 and live position 1.
    const int index = d->index++;
    if (!quote.isLive())
        return;
    const int live = d->live++;
    if (d->empty)
        return;
    // The searched folders it is filed in, each once however often named.
    std::array<const std::vector<int>*, QuoteRecord::FolderSlots> places{};
    std::array<std::int32_t, QuoteRecord::FolderSlots> ids{};
    std::size_t n = 0;
    for (std::int32_t id : quote.FolderIds) {
        // Skips empty slots and repeats: slots 4, 4, 9 leave ids 4 and 9 when both folders are
        // searched.
        if (id <= 0 || std::find(ids.begin(), ids.begin() + n, id) != ids.begin() + n)
            continue;
        auto it = d->placesOf.constFind(id);
        if (it == d->placesOf.cend())
            continue;
        ids[n] = id;
        // The pointer into the hash stays good because placesOf is not changed after construction.
        places[n++] = &*it;
    }
    if (n == 0 || (!d->text.isEmpty() && !d->text.matches(text)) ||
        (!d->surname.isEmpty() && !d->surname.matches(quote.AuthorId)))
        return;
    // Copied, since the text may be a view of a read buffer that is used again for the next
    // quotation.
    const QByteArray extract = text.first(StoredText::sizeOfCharacters(text, 75)).toByteArray();
    for (std::size_t k = 0; k < n; ++k)
        for (int place : *places[k])
            d->hits.push_back({place, Hit{{ids[k], index}, live, extract}});
}

std::vector<StreamingSearch::Hit> StreamingSearch::hits() const
{
    std::vector<std::pair<int, Hit>> sorted = d->hits;
    // By folder place; within a folder the quotations stay in list order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Hit> out;
    out.reserve(sorted.size());
    for (auto& [place, hit] : sorted)
        out.push_back(std::move(hit));
    return out;
}

QByteArray SearchExtract(const QuoteRecord& quote)
{
    return quote.Text.left(StoredText::sizeOfCharacters(quote.Text, 75));
}

std::vector<int> RandomCandidates(const Database& db, const QuotesTable& index,
                                  const RandomFilter& filter)
{
    QSet<std::int32_t> folders; // the folder and its sub-folders
    if (filter.folderId >= 0) {
        if (!db.FindFolderNode(filter.folderId))
            return {};
        SearchQuery scope;
        scope.folderId = filter.folderId;
        for (const FolderNode* folder : searchedFolders(db, scope))
            if (folder->data().FolderId > 0)
                folders.insert(folder->data().FolderId);
    }
    std::vector<int> out;
    for (std::size_t i = 0; i < index.size(); ++i) {
        const QuotesIndexEntry& e = index[i];
        // A minRating of 0 still filters: it drops ratings below 0, while -1 lets every rating
        // through.
        if ((filter.favouritesOnly && e.favorite != 1) ||
            (filter.minRating >= 0 && e.rating < filter.minRating))
            continue;
        if (filter.folderId >= 0 &&
            std::none_of(e.folderIds.begin(), e.folderIds.end(),
                         [&folders](std::int32_t id) { return id > 0 && folders.contains(id); }))
            continue;
        out.push_back(int(i));
    }
    return out;
}

std::vector<int> RandomCandidates(const Database& db, const RandomFilter& filter)
{
    std::vector<int> out;
    const auto passes = [&filter](const QuoteRecord& q) {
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
    // Marks instead of adding at once: a quotation filed in two of the folders counts once, and
    // the last loop gives list order, not folder order.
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
    // An answer from draw outside the list gives -1, the same as an empty list, instead of reading
    // past the candidates.
    if (k < 0 || k >= int(candidates.size()))
        return -1;
    return candidates[std::size_t(k)];
}

QByteArray RandomAuthorName(const Database& db, const QuoteRecord& quote)
{
    const int a = db.FindAuthorById(quote.AuthorId);
    if (a < 0)
        return {};
    const AuthorRecord& author = db.authors[a];
    return author.FirstName.bytes() + ' ' + author.Surname.bytes();
}

std::vector<int> LivePositions(const QuoteList& quotes)
{
    // Deleted quotations keep the -1 they start with: live, deleted, live gives 0, -1, 1, the same
    // numbering as livePosition in StreamingSearch.
    std::vector<int> out(quotes.size(), -1);
    int live = 0;
    for (std::size_t i = 0; i < quotes.size(); ++i)
        if (quotes[i].isLive())
            out[i] = live++;
    return out;
}
