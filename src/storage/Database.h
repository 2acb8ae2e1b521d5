#pragma once

#include "FolderTree.h"
#include "Records.h"

#include <QByteArray>
#include <QHash>

#include <cstdint>
#include <vector>

// All quotations of the open database in file order, then those added during
// the run. Views hold indexes into it; a deleted quotation stays as a
// tombstone until the next load so those indexes stay valid.
using QuoteList = std::vector<TQuoteNodeData>;

// All authors of the open database, in the same order and with the same
// tombstone rule. Records are changed through edit() so that the lookups can
// keep their indexes; appending keeps them up to date without a rebuild.
class AuthorList {
public:
    int size() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    const TAuthorNodeData& operator[](int i) const { return m_items[std::size_t(i)]; }
    const std::vector<TAuthorNodeData>& items() const { return m_items; }

    TAuthorNodeData& edit(int i);
    int append(const TAuthorNodeData& author);
    void clear();
    void reserve(int n) { m_items.reserve(std::size_t(n)); }

    // First live author whose names equal these, A-Z compared without case; -1 when none.
    int FindAuthorByName(QByteArrayView surname, QByteArrayView firstName) const;
    // First live author with this id; -1 when none.
    int FindAuthorById(std::int32_t id) const;
    // The author count (tombstones included) plus 100, moved on past any id
    // already in the list so that ids stay unique.
    std::int32_t NewAuthorId() const;

private:
    static QByteArray nameKey(QByteArrayView surname, QByteArrayView firstName);
    void ensureIndex() const;
    void indexRecord(int i) const;

    std::vector<TAuthorNodeData> m_items;
    mutable bool m_indexValid = false;
    mutable QHash<std::int32_t, int> m_byId;       // live authors only
    mutable QHash<QByteArray, int> m_byName;       // live authors only
    mutable QHash<std::int32_t, bool> m_allIds;    // every id in the list
    mutable std::int32_t m_maxId = 0;
};

// The open database: its quotations, authors and folder tree, with the folder
// id counter and the change flag the shell reads at the end of a session.
class Database {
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
    std::int32_t NewAuthorId() const { return authors.NewAuthorId(); }

    int liveQuoteCount() const;
    int liveAuthorCount() const;

private:
    void ensureFolderIndex() const;

    mutable std::uint64_t m_folderIndexGeneration = ~std::uint64_t(0);
    mutable const FolderTree* m_folderIndexTree = nullptr;
    mutable QHash<std::int32_t, FolderNode*> m_folderById;
    mutable QHash<QByteArray, std::int32_t> m_folderIdByName;
};
