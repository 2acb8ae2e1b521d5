#include "Database.h"

#include <algorithm>

#include "Win1252.h"

#include <algorithm>
#include <limits>

// ---- AuthorList -------------------------------------------------------------

namespace
{

template <typename Positions> void insertPosition(Positions& list, int i)
{
    list.insert(std::lower_bound(list.cbegin(), list.cend(), i), i);
}

template <typename Hash, typename Key> void erasePosition(Hash& hash, const Key& key, int i)
{
    const auto it = hash.find(key);
    if (it == hash.end())
        return;
    const auto pos = std::lower_bound(it->cbegin(), it->cend(), i);
    if (pos != it->cend() && *pos == i)
        it->erase(pos);
    if (it->isEmpty())
        hash.erase(it);
}

} // namespace

QByteArray AuthorList::nameKey(QByteArrayView surname, QByteArrayView firstName)
{
    // Built in one allocation: an import makes one per line.
    QByteArray key(surname.size() + 1 + firstName.size(), Qt::Uninitialized);
    char* out = key.data();
    for (char c : surname)
        *out++ = char(Win1252::upperAZ(static_cast<unsigned char>(c)));
    *out++ = '\0';
    for (char c : firstName)
        *out++ = char(Win1252::upperAZ(static_cast<unsigned char>(c)));
    return key;
}

bool AuthorList::hasNameKey(const QByteArray& key, const AuthorRecord& a)
{
    const QByteArrayView s = a.Surname.view();
    const QByteArrayView f = a.FirstName.view();
    const QByteArrayView k(key);
    return k.size() == s.size() + 1 + f.size() && k[s.size()] == '\0' &&
           Win1252::equalsFoldedAZ(k.first(s.size()), s) &&
           Win1252::equalsFoldedAZ(k.sliced(s.size() + 1), f);
}

AuthorRecord& AuthorList::edit(int i)
{
    if (m_tracksSteps)
        m_stepOriginals.try_emplace(i, m_items[std::size_t(i)]);
    // Without an index there is nothing to correct: it is built from the
    // records as they are when it is next needed.
    if (m_indexValid) {
        IndexedKeys& k = m_indexed[std::size_t(i)];
        if (!k.dirty) {
            k.dirty = true;
            m_dirty.push_back(i);
        }
    }
    return m_items[std::size_t(i)];
}

int AuthorList::append(const AuthorRecord& author)
{
    m_items.push_back(author);
    const int i = int(m_items.size()) - 1;
    if (m_indexValid)
        indexAppended(i);
    return i;
}

void AuthorList::clear()
{
    m_items.clear();
    m_stepOriginals.clear();
    m_indexValid = false;
    m_indexed.clear();
    m_dirty.clear();
    m_byId.clear();
    m_byName.clear();
    m_idCounts.clear();
}

void AuthorList::addId(std::int32_t id) const
{
    ++m_idCounts[id];
    m_maxId = std::max(m_maxId, id);
}

void AuthorList::removeId(std::int32_t id) const
{
    const auto it = m_idCounts.find(id);
    if (it == m_idCounts.end() || --*it > 0)
        return;
    m_idCounts.erase(it);
    if (id == m_maxId)
        m_maxIdStale = true;
}

// An appended record is last in list order, so it goes at the end of its
// lists and cannot take a first match from an earlier record.
void AuthorList::indexAppended(int i) const
{
    const AuthorRecord& a = m_items[std::size_t(i)];
    m_indexed.emplace_back();
    IndexedKeys& k = m_indexed.back();
    k.id = a.AuthorId;
    k.live = a.isLive();
    addId(a.AuthorId);
    if (!k.live)
        return;
    k.name = nameKey(a.Surname.view(), a.FirstName.view());
    m_byId[a.AuthorId].append(i);
    m_byName[k.name].append(i);
}

// Moves an edited record between the lists of its old and its new keys; an
// edit that changed none of them (a quotation count, a date) costs nothing.
void AuthorList::reindex(int i) const
{
    const AuthorRecord& a = m_items[std::size_t(i)];
    IndexedKeys& k = m_indexed[std::size_t(i)];
    k.dirty = false;
    const bool live = a.isLive();
    if (a.AuthorId != k.id) {
        removeId(k.id);
        addId(a.AuthorId);
    }
    if (a.AuthorId != k.id || live != k.live) {
        if (k.live)
            erasePosition(m_byId, k.id, i);
        if (live)
            insertPosition(m_byId[a.AuthorId], i);
    }
    if (!(k.live && live && hasNameKey(k.name, a))) {
        if (k.live)
            erasePosition(m_byName, k.name, i);
        k.name.clear();
        if (live) {
            k.name = nameKey(a.Surname.view(), a.FirstName.view());
            insertPosition(m_byName[k.name], i);
        }
    }
    k.id = a.AuthorId;
    k.live = live;
}

void AuthorList::ensureIndex() const
{
    if (m_indexValid) {
        for (int i : m_dirty)
            reindex(i);
        m_dirty.clear();
        return;
    }
    m_indexed.clear();
    m_dirty.clear();
    m_byId.clear();
    m_byName.clear();
    m_idCounts.clear();
    m_maxId = 0;
    m_maxIdStale = false;
    m_indexed.reserve(m_items.size());
    m_byId.reserve(size());
    m_byName.reserve(size());
    m_idCounts.reserve(size());
    for (int i = 0; i < size(); ++i)
        indexAppended(i);
    m_indexValid = true;
}

int AuthorList::FindAuthorByName(QByteArrayView surname, QByteArrayView firstName) const
{
    ensureIndex();
    const auto it = m_byName.constFind(nameKey(surname, firstName));
    return it == m_byName.cend() || it->isEmpty() ? -1 : it->front();
}

int AuthorList::FindAuthorById(std::int32_t id) const
{
    ensureIndex();
    const auto it = m_byId.constFind(id);
    return it == m_byId.cend() || it->isEmpty() ? -1 : it->front();
}

std::int32_t AuthorList::NewAuthorId(const QHash<std::int32_t, bool>* alsoTaken,
                                     std::int32_t alsoTakenHighest) const
{
    ensureIndex();
    if (m_maxIdStale) {
        m_maxId = 0;
        for (auto it = m_idCounts.cbegin(); it != m_idCounts.cend(); ++it)
            m_maxId = std::max(m_maxId, it.key());
        m_maxIdStale = false;
    }
    const auto taken = [&](std::int64_t id) {
        return m_idCounts.contains(std::int32_t(id)) ||
               (alsoTaken && alsoTaken->contains(std::int32_t(id)));
    };
    std::int64_t id = std::int64_t(size()) + 100;
    if (!taken(id))
        return std::int32_t(id);
    // Taken (authors were dropped by a save and reload): go past the highest id.
    const std::int64_t highest = std::max(m_maxId, alsoTaken ? alsoTakenHighest : 0);
    id = std::max<std::int64_t>(id, highest + 1);
    if (id <= std::numeric_limits<std::int32_t>::max())
        return std::int32_t(id);
    // The top of the range is used: take the lowest free id from 100 up.
    for (std::int32_t candidate = 100;; ++candidate)
        if (!taken(candidate))
            return candidate;
}

// ---- Database ----------------------------------------------------------------

void Database::clear()
{
    QuotesReplaced();
    quotes.clear();
    authors.clear();
    folders.clear();
    NextFolderId = FirstNextFolderId;
}

void Database::buildDefaultTree()
{
    folders.clear();
    FolderRecord root;
    root.Name.assign("Pithbook");
    root.FolderId = RootFolderId;
    FolderNode* rootNode = folders.insert(nullptr, root);
    FolderRecord first;
    first.Name.assign("Folder 1");
    first.FolderId = 101;
    first.Level = 1;
    folders.insert(rootNode, first);
    NextFolderId = 102;
}

QByteArray Database::FindFolderName(std::int32_t id) const
{
    const FolderNode* n = FindFolderNode(id);
    return n ? n->data().Name.bytes() : QByteArray();
}

FolderNode* Database::FindFolderNode(std::int32_t id) const
{
    return id == -1 ? nullptr : folders.findById(id);
}

std::int32_t Database::FindFolderIdByName(QByteArrayView name) const
{
    const FolderNode* n = folders.findByName(name);
    return n ? n->data().FolderId : -1;
}

std::int32_t Database::AddFolderNode(FolderNode* parent, QByteArrayView name)
{
    FolderRecord d;
    d.Expanded = 1;
    d.FolderId = ++NextFolderId;
    d.Name.assign(name);
    d.Level = 0;
    folders.insert(parent, d);
    return d.FolderId;
}

int Database::liveQuoteCount() const
{
    int n = 0;
    for (const auto& q : quotes)
        n += q.isLive();
    return n;
}

int Database::liveAuthorCount() const
{
    int n = 0;
    for (const auto& a : authors.items())
        n += a.isLive();
    return n;
}

// ---- quotations by folder and by author ---------------------------------------------

namespace
{
const std::vector<int> kNoQuotes;

// The distinct folders a quotation names; empty slots and the root (0 and
// below) file nothing.
template <typename F> void forEachFolderOf(const QuoteRecord& q, F f)
{
    for (std::size_t s = 0; s < q.FolderIds.size(); ++s) {
        const std::int32_t id = q.FolderIds[s];
        if (id > 0 &&
            std::find(q.FolderIds.begin(), q.FolderIds.begin() + s, id) == q.FolderIds.begin() + s)
            f(id);
    }
}

// A quotation noted under a folder's or an author's id.
struct Note {
    std::int32_t key;
    int noted;
};

// The notes grouped by key, each group keeping their order: counted out by
// key when the keys are near each other (ids are), sorted otherwise.
void groupByKey(std::vector<Note>& notes)
{
    if (notes.empty())
        return;
    const auto [low, high] = std::minmax_element(
        notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.key < b.key; });
    const std::int64_t range = std::int64_t(high->key) - low->key + 1;
    if (range > std::int64_t(notes.size()) * 4 + 4096) {
        std::stable_sort(notes.begin(), notes.end(),
                         [](const Note& a, const Note& b) { return a.key < b.key; });
        return;
    }
    const std::int32_t base = low->key;
    std::vector<std::size_t> start(std::size_t(range) + 1, 0);
    for (const Note& n : notes)
        ++start[std::size_t(n.key - base) + 1];
    for (std::size_t k = 1; k < start.size(); ++k)
        start[k] += start[k - 1];
    std::vector<Note> grouped(notes.size());
    for (const Note& n : notes)
        grouped[start[std::size_t(n.key - base)]++] = n;
    notes.swap(grouped);
}

void insertSorted(std::vector<int>& v, int index)
{
    if (v.empty() || v.back() < index)
        v.push_back(index);
    else
        v.insert(std::lower_bound(v.begin(), v.end(), index), index);
}

void eraseSorted(std::vector<int>& v, int index)
{
    const auto it = std::lower_bound(v.begin(), v.end(), index);
    if (it != v.end() && *it == index)
        v.erase(it);
}
} // namespace

void Database::indexQuote(int index) const
{
    const QuoteRecord& q = quotes[std::size_t(index)];
    if (!q.isLive())
        return;
    forEachFolderOf(q, [&](std::int32_t id) { insertSorted(m_byFolder[id], index); });
    insertSorted(m_byAuthor[q.AuthorId], index);
}

void Database::unindexQuote(int index, const QuoteRecord& q) const
{
    if (!q.isLive())
        return;
    forEachFolderOf(q, [&](std::int32_t id) {
        auto it = m_byFolder.find(id);
        if (it != m_byFolder.end())
            eraseSorted(*it, index);
    });
    auto it = m_byAuthor.find(q.AuthorId);
    if (it != m_byAuthor.end())
        eraseSorted(*it, index);
}

void Database::ensureQuoteIndex() const
{
    if (!m_quoteIndexBuilt) {
        m_byFolder.clear();
        m_byAuthor.clear();
        m_quotesIndexed = 0;
        m_quoteIndexBuilt = true;
    }
    if (m_quotesIndexed > quotes.size()) { // shrunk behind our back: start again
        m_byFolder.clear();
        m_byAuthor.clear();
        m_quotesIndexed = 0;
    }
    for (; m_quotesIndexed < quotes.size(); ++m_quotesIndexed)
        indexQuote(int(m_quotesIndexed));
}

const std::vector<int>& Database::QuotesInFolder(std::int32_t folderId) const
{
    ensureQuoteIndex();
    auto it = m_byFolder.constFind(folderId);
    return it == m_byFolder.cend() ? kNoQuotes : *it;
}

const std::vector<int>& Database::QuotesByAuthor(std::int32_t authorId) const
{
    ensureQuoteIndex();
    auto it = m_byAuthor.constFind(authorId);
    return it == m_byAuthor.cend() ? kNoQuotes : *it;
}

std::int32_t Database::NewAuthorId() const
{
    if (m_authorIdsScanned > quotes.size()) { // replaced by a shorter list
        m_quoteAuthorIds.clear();
        m_authorIdsScanned = 0;
        m_highestQuoteAuthorId = 0;
    }
    for (; m_authorIdsScanned < quotes.size(); ++m_authorIdsScanned)
        noteQuoteAuthorId(quotes[m_authorIdsScanned].AuthorId);
    return authors.NewAuthorId(&m_quoteAuthorIds, m_highestQuoteAuthorId);
}

void Database::noteQuoteAuthorId(std::int32_t id) const
{
    m_quoteAuthorIds.insert(id, true);
    m_highestQuoteAuthorId = std::max(m_highestQuoteAuthorId, id);
}

void Database::QuoteChanged(int index, const QuoteRecord& before)
{
    if (std::size_t(index) < m_authorIdsScanned)
        noteQuoteAuthorId(quotes[std::size_t(index)].AuthorId);
    if (!m_quoteIndexBuilt || std::size_t(index) >= m_quotesIndexed)
        return; // taken in when it is next asked for
    unindexQuote(index, before);
    indexQuote(index);
}

void Database::QuotesMarked(const std::vector<std::size_t>& indexes)
{
    // The author ids the quotations name stay as they were.
    if (!m_quoteIndexBuilt)
        return; // built when it is next asked for
    // The quotations each list gains or loses, then each list merged with
    // them once: each is in it when it is live now, whatever it was. A
    // quotation live now is noted as its index, one deleted as ~index.
    std::vector<Note> byFolder, byAuthor;
    byAuthor.reserve(indexes.size());
    byFolder.reserve(indexes.size());
    constexpr std::size_t kAhead = 8; // the records are far apart: fetched ahead
    for (std::size_t k = 0; k < indexes.size(); ++k) {
        if (k + kAhead < indexes.size() && indexes[k + kAhead] < quotes.size())
            __builtin_prefetch(&quotes[indexes[k + kAhead]]);
        const std::size_t i = indexes[k];
        if (i >= m_quotesIndexed)
            continue;
        const QuoteRecord& q = quotes[i];
        const int noted = q.isLive() ? int(i) : ~int(i);
        forEachFolderOf(q, [&](std::int32_t id) { byFolder.push_back({id, noted}); });
        byAuthor.push_back({q.AuthorId, noted});
    }
    // In place, from the back, so that a list brought back to the length
    // it had needs no new memory.
    const auto merge = [](QuoteIndex& index, std::vector<Note>& notes) {
        groupByKey(notes);
        std::vector<int> added;
        for (std::size_t run = 0; run < notes.size();) {
            const std::int32_t key = notes[run].key;
            std::size_t end = run;
            while (end < notes.size() && notes[end].key == key)
                ++end;
            std::vector<int>& list = index[key];
            const auto at = [&notes](std::size_t c) {
                return notes[c].noted < 0 ? ~notes[c].noted : notes[c].noted;
            };
            // Those deleted now leave; those live now and not in it come in.
            added.clear();
            std::size_t c = run, kept = 0;
            for (std::size_t k = 0; k < list.size(); ++k) {
                const int x = list[k];
                for (; c < end && at(c) < x; ++c)
                    if (notes[c].noted >= 0)
                        added.push_back(notes[c].noted);
                if (c < end && at(c) == x && notes[c++].noted < 0)
                    continue;
                list[kept++] = x;
            }
            for (; c < end; ++c)
                if (notes[c].noted >= 0)
                    added.push_back(notes[c].noted);
            run = end;
            list.resize(kept);
            if (added.empty())
                continue;
            std::size_t from = list.size(), take = added.size();
            list.resize(list.size() + added.size());
            for (std::size_t to = list.size(); take > 0;) {
                if (from > 0 && list[from - 1] > added[take - 1])
                    list[--to] = list[--from];
                else
                    list[--to] = added[--take];
            }
        }
    };
    merge(m_byFolder, byFolder);
    merge(m_byAuthor, byAuthor);
}

void Database::QuotesReplaced()
{
    m_quoteIndexBuilt = false;
    m_quoteAuthorIds.clear();
    m_authorIdsScanned = 0;
    m_highestQuoteAuthorId = 0;
    m_byFolder.clear();
    m_byAuthor.clear();
    m_quotesIndexed = 0;
}

const QuoteRecord* QuoteOriginals::find(std::size_t i, const QuoteRecord& now) const
{
    if (const auto it = records.find(i); it != records.end())
        return &it->second;
    if (i >= marks.size() || marks[i] < 0)
        return nullptr;
    QuoteRecord& whole = records.emplace(i, now).first->second;
    whole.Deleted = std::uint8_t(std::exchange(marks[i], -1));
    return &whole;
}

void QuoteOriginals::putBack(QuoteOriginals&& older)
{
    for (auto& [i, record] : older.records) {
        if (i < marks.size())
            marks[i] = -1;
        records.insert_or_assign(i, std::move(record));
    }
    for (std::size_t i = 0; i < older.marks.size(); ++i) {
        const std::int16_t mark = older.marks[i];
        if (mark < 0)
            continue;
        // Only the mark changed then, so the rest of the record is as it
        // was when it changed again.
        if (const auto it = records.find(i); it != records.end())
            it->second.Deleted = std::uint8_t(mark);
        else {
            if (marks.size() <= i)
                marks.resize(older.marks.size(), -1);
            marks[i] = mark;
        }
    }
}

std::vector<std::size_t> QuoteList::takeEdited()
{
    std::vector<std::size_t> edited;
    edited.swap(m_edited);
    std::sort(edited.begin(), edited.end());
    edited.erase(std::unique(edited.begin(), edited.end()), edited.end());
    return edited;
}
