#pragma once

#include "FolderTree.h"
#include "Records.h"

#include <QByteArray>
#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

// Quotations as they were before their first change since some moment: a
// record whose deleted mark alone changed keeps only its old mark, any other
// change keeps the whole record. A record has one or the other, not both.
class QuoteOriginals
{
public:
    // Kept before `now` (record i) changes; nothing when it has its original.
    void keepRecord(std::size_t i, const QuoteRecord& now)
    {
        if (records.find(i) != records.end())
            return;
        QuoteRecord& kept = records.emplace(i, now).first->second;
        if (i < marks.size() && marks[i] >= 0)
            kept.Deleted = std::uint8_t(std::exchange(marks[i], -1));
    }
    // Kept before the mark alone of record i (of `count`) changes.
    void keepMark(std::size_t i, std::uint8_t now, std::size_t count)
    {
        if (!records.empty() && records.find(i) != records.end())
            return;
        if (marks.size() <= i)
            marks.resize(std::max(i + 1, count), -1);
        if (marks[i] < 0)
            marks[i] = now;
    }
    // Record i as it was, given it as it is now; null when it has not changed.
    const QuoteRecord* find(std::size_t i, const QuoteRecord& now) const;
    // `older` originals, of a moment before these, take their places.
    void putBack(QuoteOriginals&& older);
    void clear()
    {
        records.clear();
        marks.clear();
    }

    // Mutable: find() makes a whole record of a mark when it is asked for.
    mutable std::unordered_map<std::size_t, QuoteRecord> records;
    mutable std::vector<std::int16_t> marks; // by index; -1: none kept
};

// All quotations of the open database in file order, then those added during
// the run. Views hold indexes into it; a deleted quotation stays as a
// tombstone until the next load so those indexes stay valid. Records are
// changed through edit(), which notes them, so that a save writes only the
// records that changed (see takeEdited).
class QuoteList
{
public:
    using value_type = QuoteRecord;
    using const_iterator = std::vector<QuoteRecord>::const_iterator;

    QuoteList() = default;
    explicit QuoteList(std::vector<QuoteRecord>&& items) : m_items(std::move(items)) {}
    QuoteList(std::initializer_list<QuoteRecord> items) : m_items(items) {}

    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    const QuoteRecord& operator[](std::size_t i) const { return m_items[i]; }
    const QuoteRecord& at(std::size_t i) const { return m_items.at(i); }
    const QuoteRecord& front() const { return m_items.front(); }
    const QuoteRecord& back() const { return m_items.back(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    const QuoteRecord* data() const { return m_items.data(); }
    std::size_t capacity() const { return m_items.capacity(); }
    void reserve(std::size_t n) { m_items.reserve(n); }

    // Record i, for changing it now; it is noted as changed, and the record
    // as it was before its first change since forgetOriginals() is kept.
    QuoteRecord& edit(std::size_t i)
    {
        m_edited.push_back(i);
        m_originals.keepRecord(i, m_items[i]);
        if (m_tracksSteps)
            m_stepOriginals.keepRecord(i, m_items[i]);
        return m_items[i];
    }
    // Record i marked deleted (or live again), noted as edit() notes a
    // change; of the record as it was, only its old mark is kept, so that
    // deleting many quotations copies none.
    void setDeleted(std::size_t i, std::uint8_t mark)
    {
        m_edited.push_back(i);
        m_originals.keepMark(i, m_items[i].Deleted, m_items.size());
        if (m_tracksSteps)
            m_stepOriginals.keepMark(i, m_items[i].Deleted, m_items.size());
        m_items[i].Deleted = mark;
    }
    // The same for the steps of a change history (ChangeHistory), when asked
    // for: the records changed since the last takeStepOriginals(), as they
    // were before their first change since.
    void setTracksSteps(bool on)
    {
        m_tracksSteps = on;
        m_stepOriginals.clear();
    }
    QuoteOriginals takeStepOriginals() { return std::exchange(m_stepOriginals, {}); }
    // Record i as it was before it was first changed since the last
    // forgetOriginals(); null when it was not changed since.
    const QuoteRecord* originalOf(std::size_t i) const
    {
        return i < m_items.size() ? m_originals.find(i, m_items[i]) : nullptr;
    }
    // The originals taken away, for a write that runs beside the list: the
    // changes made meanwhile keep their own. Should the write fail, they are
    // put back (putBackOriginals), the older ones taking precedence.
    QuoteOriginals takeOriginals() { return std::exchange(m_originals, {}); }
    void putBackOriginals(QuoteOriginals&& older) { m_originals.putBack(std::move(older)); }
    // Whether record i changed since forgetOriginals() in its deleted mark alone.
    bool onlyMarkChanged(std::size_t i) const
    {
        return i < m_originals.marks.size() && m_originals.marks[i] >= 0;
    }
    // The records as they are now are the ones to compare with from here on
    // (they were written).
    void forgetOriginals() { m_originals.clear(); }
    // Appended records are told by the list's length, not noted.
    void push_back(const QuoteRecord& q) { m_items.push_back(q); }
    void push_back(QuoteRecord&& q) { m_items.push_back(std::move(q)); }
    QuoteRecord& emplace_back() { return m_items.emplace_back(); }
    // The last record, for filling in one just appended.
    QuoteRecord& lastAppended() { return m_items.back(); }
    void clear()
    {
        m_items.clear();
        m_edited.clear();
        m_originals.clear();
        m_stepOriginals.clear();
    }

    // The records changed through edit() since the last call, each once, in
    // order; appended ones may be among them.
    std::vector<std::size_t> takeEdited();

private:
    std::vector<QuoteRecord> m_items;
    std::vector<std::size_t> m_edited;
    QuoteOriginals m_originals;
    bool m_tracksSteps = false;
    QuoteOriginals m_stepOriginals;
};

// All authors of the open database, in the same order and with the same
// tombstone rule. Records are changed through edit() so that the lookups can
// keep their indexes: an edited record is looked at again at the next lookup
// and moves in the index only when its id, names or deleted flag changed.
// Appending indexes the new record at once.
class AuthorList
{
public:
    int size() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    const AuthorRecord& operator[](int i) const { return m_items[std::size_t(i)]; }
    const std::vector<AuthorRecord>& items() const { return m_items; }

    // The record of author i, for changing it. Changes made through the
    // reference after a later lookup are not seen: take a new one instead.
    AuthorRecord& edit(int i);
    int append(const AuthorRecord& author);
    // As QuoteList's: the records changed since the last takeStepOriginals(),
    // as they were before, when asked for.
    void setTracksSteps(bool on)
    {
        m_tracksSteps = on;
        m_stepOriginals.clear();
    }
    std::unordered_map<int, AuthorRecord> takeStepOriginals()
    {
        return std::exchange(m_stepOriginals, {});
    }
    void clear();
    void reserve(int n) { m_items.reserve(std::size_t(n)); }

    // First live author whose names equal these, A-Z compared without case; -1 when none.
    int FindAuthorByName(QByteArrayView surname, QByteArrayView firstName) const;
    // First live author with this id; -1 when none.
    int FindAuthorById(std::int32_t id) const;
    // The author count (tombstones included) plus 100, moved on past any id
    // already in the list, or in `alsoTaken` (whose highest id is
    // `alsoTakenHighest`), so that ids stay unique.
    std::int32_t NewAuthorId(const QHash<std::int32_t, bool>* alsoTaken = nullptr,
                             std::int32_t alsoTakenHighest = 0) const;

private:
    // What a record is indexed under, kept to find it again after an edit.
    struct IndexedKeys {
        QByteArray name; // nameKey of a live record, empty otherwise
        std::int32_t id = 0;
        bool live = false;
        bool dirty = false; // edited since it was last indexed
    };
    // The records holding one key, in list order: the first is the answer.
    using Positions = QVarLengthArray<int, 1>;

    static QByteArray nameKey(QByteArrayView surname, QByteArrayView firstName);
    static bool hasNameKey(const QByteArray& key, const AuthorRecord& a);
    void ensureIndex() const;
    void indexAppended(int i) const;
    void reindex(int i) const;
    void addId(std::int32_t id) const;
    void removeId(std::int32_t id) const;

    std::vector<AuthorRecord> m_items;
    bool m_tracksSteps = false;
    std::unordered_map<int, AuthorRecord> m_stepOriginals;
    mutable bool m_indexValid = false;
    mutable std::vector<IndexedKeys> m_indexed;    // one per record while the index is valid
    mutable std::vector<int> m_dirty;              // records edited since the last lookup
    mutable QHash<std::int32_t, Positions> m_byId; // live authors only
    mutable QHash<QByteArray, Positions> m_byName; // live authors only
    mutable QHash<std::int32_t, int> m_idCounts;   // every id in the list, with its count
    mutable std::int32_t m_maxId = 0;              // highest id, at least 0
    mutable bool m_maxIdStale = false;             // the highest id left the list
};

// The open database: its quotations, authors and folder tree, with the folder
// id counter and the change flag the shell reads at the end of a session.
class Database
{
public:
    static constexpr std::int32_t RootFolderId = 0;
    static constexpr std::int32_t FirstNextFolderId = 100;

    QuoteList quotes;
    AuthorList authors;
    FolderTree folders;
    std::int32_t NextFolderId = FirstNextFolderId;
    bool TreeModified = false;

    void clear();
    // Root "Pithbook" (id 0) with one child "Folder 1" (id 101), both expanded.
    void buildDefaultTree();

    // Folder lookups, first match in pre-order.
    QByteArray FindFolderName(std::int32_t id) const;
    FolderNode* FindFolderNode(std::int32_t id) const;
    // Name compared A-Z without case; -1 when the name is empty or unknown.
    std::int32_t FindFolderIdByName(QByteArrayView name) const;
    // Adds a new last child (a top-level node when parent is null) with the
    // next folder id; returns the id.
    std::int32_t AddFolderNode(FolderNode* parent, QByteArrayView name);

    int FindAuthorByName(QByteArrayView surname, QByteArrayView firstName) const
    {
        return authors.FindAuthorByName(surname, firstName);
    }
    int FindAuthorById(std::int32_t id) const { return authors.FindAuthorById(id); }
    // An id no author record (live or deleted) and no quotation names: a
    // quotation whose author was deleted keeps that id, and must not pass to
    // the next new author.
    std::int32_t NewAuthorId() const;
    // An author id that a quotation not held in `quotes` names (one of the
    // quotes file's, when the file is appended to without being read).
    void noteQuoteAuthorId(std::int32_t id) const;

    int liveQuoteCount() const;
    int liveAuthorCount() const;

    // The live quotations filed in a folder (each once, whatever slots name
    // it) or written by an author, as indexes into `quotes` in list order.
    // Built at the first question, then kept: quotations appended to the list
    // are taken in by themselves; a change of a quotation's folders, author
    // or Deleted flag in place must be told with QuoteChanged.
    const std::vector<int>& QuotesInFolder(std::int32_t folderId) const;
    const std::vector<int>& QuotesByAuthor(std::int32_t authorId) const;
    // `before` is the record as it was indexed.
    void QuoteChanged(int index, const QuoteRecord& before);
    // The quotations `indexes` (in order, each once) changed their Deleted flag and
    // nothing else: the index follows at the cost of the lists they are in,
    // however many they are (a deletion of thousands, or its undo).
    void QuotesMarked(const std::vector<std::size_t>& indexes);
    // The list was replaced or changed wholesale: forget the index.
    void QuotesReplaced();

private:
    using QuoteIndex = QHash<std::int32_t, std::vector<int>>;
    void ensureQuoteIndex() const;
    void indexQuote(int index) const;
    void unindexQuote(int index, const QuoteRecord& q) const;

    // Every AuthorId the quotations 0 .. m_authorIdsScanned-1 name or named.
    mutable QHash<std::int32_t, bool> m_quoteAuthorIds;
    mutable std::size_t m_authorIdsScanned = 0;
    mutable std::int32_t m_highestQuoteAuthorId = 0;

    mutable QuoteIndex m_byFolder;
    mutable QuoteIndex m_byAuthor;
    mutable std::size_t m_quotesIndexed = 0; // quotations 0 .. n-1 are in the index
    mutable bool m_quoteIndexBuilt = false;
};
