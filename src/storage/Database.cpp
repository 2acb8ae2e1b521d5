#include "Database.h"

#include "Win1252.h"

#include <limits>

// ---- AuthorList -------------------------------------------------------------

QByteArray AuthorList::nameKey(QByteArrayView surname, QByteArrayView firstName)
{
    QByteArray key = Win1252::toUpperAZ(surname);
    key.append('\0');
    key.append(Win1252::toUpperAZ(firstName));
    return key;
}

TAuthorNodeData& AuthorList::edit(int i)
{
    m_indexValid = false;
    return m_items[std::size_t(i)];
}

int AuthorList::append(const TAuthorNodeData& author)
{
    m_items.push_back(author);
    const int i = int(m_items.size()) - 1;
    // An appended record is last in list order, so it cannot take a first
    // match from an earlier one: the index stays valid with it added.
    if (m_indexValid)
        indexRecord(i);
    return i;
}

void AuthorList::clear()
{
    m_items.clear();
    m_indexValid = false;
}

void AuthorList::indexRecord(int i) const
{
    const TAuthorNodeData& a = m_items[std::size_t(i)];
    m_allIds.insert(a.AuthorId, true);
    m_maxId = std::max(m_maxId, a.AuthorId);
    if (!a.isLive())
        return;
    if (!m_byId.contains(a.AuthorId))
        m_byId.insert(a.AuthorId, i);
    const QByteArray key = nameKey(a.Surname.view(), a.FirstName.view());
    if (!m_byName.contains(key))
        m_byName.insert(key, i);
}

void AuthorList::ensureIndex() const
{
    if (m_indexValid)
        return;
    m_byId.clear();
    m_byName.clear();
    m_allIds.clear();
    m_maxId = 0;
    m_byId.reserve(size());
    m_byName.reserve(size());
    m_allIds.reserve(size());
    for (int i = 0; i < size(); ++i)
        indexRecord(i);
    m_indexValid = true;
}

int AuthorList::FindAuthorByName(QByteArrayView surname, QByteArrayView firstName) const
{
    ensureIndex();
    return m_byName.value(nameKey(surname, firstName), -1);
}

int AuthorList::FindAuthorById(std::int32_t id) const
{
    ensureIndex();
    return m_byId.value(id, -1);
}

std::int32_t AuthorList::NewAuthorId() const
{
    ensureIndex();
    std::int64_t id = std::int64_t(size()) + 100;
    if (!m_allIds.contains(std::int32_t(id)))
        return std::int32_t(id);
    // Taken (authors were dropped by a save and reload): go past the highest id.
    id = std::max<std::int64_t>(id, std::int64_t(m_maxId) + 1);
    if (id <= std::numeric_limits<std::int32_t>::max())
        return std::int32_t(id);
    // The top of the range is used: take the lowest free id from 100 up.
    for (std::int32_t candidate = 100;; ++candidate)
        if (!m_allIds.contains(candidate))
            return candidate;
}

// ---- Database ----------------------------------------------------------------

void Database::clear()
{
    quotes.clear();
    authors.clear();
    folders.clear();
    NextFolderId = FirstNextFolderId;
}

void Database::buildDefaultTree()
{
    folders.clear();
    TFolderNodeData root;
    root.Name.assign("Pithbook");
    root.FolderId = RootFolderId;
    FolderNode* rootNode = folders.insert(nullptr, root);
    TFolderNodeData first;
    first.Name.assign("Folder 1");
    first.FolderId = 101;
    first.Level = 1;
    folders.insert(rootNode, first);
    NextFolderId = 102;
}

void Database::ensureFolderIndex() const
{
    if (m_folderIndexTree == &folders && m_folderIndexGeneration == folders.generation())
        return;
    m_folderById.clear();
    m_folderIdByName.clear();
    folders.forEachPreOrder([this](FolderNode* n) {
        const TFolderNodeData& d = n->data();
        if (!m_folderById.contains(d.FolderId))
            m_folderById.insert(d.FolderId, n);
        if (!d.Name.isEmpty()) {
            const QByteArray key = Win1252::toUpperAZ(d.Name.view());
            if (!m_folderIdByName.contains(key))
                m_folderIdByName.insert(key, d.FolderId);
        }
    });
    m_folderIndexTree = &folders;
    m_folderIndexGeneration = folders.generation();
}

QByteArray Database::FindFolderName(std::int32_t id) const
{
    const FolderNode* n = FindFolderNode(id);
    return n ? n->data().Name.bytes() : QByteArray();
}

FolderNode* Database::FindFolderNode(std::int32_t id) const
{
    if (id == -1)
        return nullptr;
    ensureFolderIndex();
    return m_folderById.value(id, nullptr);
}

std::int32_t Database::FindFolderIdByName(QByteArrayView name) const
{
    if (name.isEmpty())
        return -1;
    ensureFolderIndex();
    // Stored names hold at most 80 characters; a longer name cannot match.
    return m_folderIdByName.value(Win1252::toUpperAZ(name), -1);
}

std::int32_t Database::AddFolderNode(FolderNode* parent, QByteArrayView name)
{
    TFolderNodeData d;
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
