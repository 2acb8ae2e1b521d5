/*
 * Holds folders as a tree of owning nodes and answers lookups by id and by name from two hashes.
 * The first lookup builds the hashes in one walk; after that insert() and take() update them at
 * once, while edit() only queues the node and the next lookup moves it to its new keys. A hash
 * entry counts its holders and remembers the first in pre-order. Sorting makes that memory stale
 * for keys held more than once, and a lookup of such a key walks the tree again.
 */
#include "FolderTree.h"

#include "Win1252.h"

#include <algorithm>

FolderNode::~FolderNode()
{
    // Dismantle the subtree without recursion: a damaged file can describe a
    // very deep chain of folders.
    std::vector<std::unique_ptr<FolderNode>> pending = std::move(m_children);
    while (!pending.empty()) {
        std::unique_ptr<FolderNode> n = std::move(pending.back());
        pending.pop_back();
        for (auto& c : n->m_children)
            pending.push_back(std::move(c));
        // Without children, n's own destructor, run at the end of this round, finds nothing left
        // to take apart.
        n->m_children.clear();
    }
}

int FolderNode::row() const
{
    const std::vector<std::unique_ptr<FolderNode>>* siblings =
        m_parent ? &m_parent->m_children : (m_tree ? &m_tree->m_top : nullptr);
    // The top of a subtree taken out has neither parent nor tree, and so no siblings.
    if (!siblings)
        return -1;
    for (std::size_t i = 0; i < siblings->size(); ++i)
        if ((*siblings)[i].get() == this)
            return int(i);
    return -1;
}

int FolderNode::depth() const
{
    int d = 0;
    for (const FolderNode* p = m_parent; p; p = p->m_parent)
        ++d;
    return d;
}

bool FolderNode::isInside(const FolderNode* other) const
{
    for (const FolderNode* n = this; n; n = n->m_parent)
        if (n == other)
            return true;
    return false;
}

int FolderTree::nodeCount() const
{
    int n = 0;
    forEachPreOrder([&n](FolderNode*) { ++n; });
    return n;
}

std::vector<std::unique_ptr<FolderNode>>& FolderTree::siblingsOf(FolderNode* parent)
{
    return parent ? parent->m_children : m_top;
}

const std::vector<std::unique_ptr<FolderNode>>&
FolderTree::siblingsOf(const FolderNode* parent) const
{
    return parent ? parent->m_children : m_top;
}

void FolderTree::adopt(FolderNode* node, FolderNode* parent)
{
    node->m_parent = parent;
    // Iterative: a subtree from a damaged file can be very deep.
    std::vector<FolderNode*> pending{node};
    while (!pending.empty()) {
        FolderNode* n = pending.back();
        pending.pop_back();
        n->m_tree = this;
        for (auto& c : n->m_children) {
            c->m_parent = n;
            pending.push_back(c.get());
        }
    }
}

FolderNode* FolderTree::insert(FolderNode* parent, const FolderRecord& data, int position)
{
    auto node = std::make_unique<FolderNode>();
    node->m_data = data;
    node->m_expanded = data.Expanded != 0;
    return insert(parent, std::move(node), position);
}

// Positions from 0 to the number of siblings are used as given, so 3 among three siblings is the
// end; others append. The node must be in its place with its parent links set before its keys are
// indexed, as precedes() reads both.
FolderNode* FolderTree::insert(FolderNode* parent, std::unique_ptr<FolderNode> node, int position)
{
    auto& siblings = siblingsOf(parent);
    FolderNode* raw = node.get();
    adopt(raw, parent);
    if (position < 0 || position > int(siblings.size()))
        siblings.push_back(std::move(node));
    else
        siblings.insert(siblings.begin() + position, std::move(node));
    // Adding nodes leaves the order of the others as it was, so only keys the
    // new nodes share with others can change their first match.
    if (m_indexValid) {
        std::vector<FolderNode*> pending{raw};
        while (!pending.empty()) {
            FolderNode* n = pending.back();
            pending.pop_back();
            // False because the new nodes may stand ahead of existing holders of the same key.
            holdKeys(n, false);
            for (auto& c : n->m_children)
                pending.push_back(c.get());
        }
    }
    ++m_generation;
    return raw;
}

// Returns null and changes nothing when the node is not among the siblings its parent link leads
// to, as for one already taken out.
std::unique_ptr<FolderNode> FolderTree::take(FolderNode* node)
{
    auto& siblings = siblingsOf(node->m_parent);
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [node](const auto& p) { return p.get() == node; });
    if (it == siblings.end())
        return nullptr;
    // Pending edits first: the list of edited nodes must not keep any of the
    // nodes leaving.
    if (m_indexValid)
        flushEdits();
    std::vector<FolderNode*> pending{node};
    while (!pending.empty()) {
        FolderNode* n = pending.back();
        pending.pop_back();
        n->m_tree = nullptr;
        if (m_indexValid)
            releaseKeys(n);
        for (auto& c : n->m_children)
            pending.push_back(c.get());
    }
    std::unique_ptr<FolderNode> owned = std::move(*it);
    siblings.erase(it);
    owned->m_parent = nullptr;
    ++m_generation;
    return owned;
}

void FolderTree::clear()
{
    m_top.clear();
    // The hashes and the edit list hold raw pointers to the nodes just destroyed, so they are
    // emptied too and the next lookup builds them anew.
    m_indexValid = false;
    m_byId.clear();
    m_byName.clear();
    m_dirty.clear();
    ++m_generation;
}

void FolderTree::sortChildren(FolderNode* parent,
                              const std::function<bool(const FolderNode&, const FolderNode&)>& less)
{
    auto& siblings = siblingsOf(parent);
    std::stable_sort(siblings.begin(), siblings.end(),
                     [&less](const auto& a, const auto& b) { return less(*a, *b); });
    // Makes the remembered first holder stale for keys held by two or more nodes; a single holder
    // is right in any order.
    ++m_order;
    ++m_generation;
}

FolderRecord& FolderTree::edit(FolderNode* node)
{
    // The keys are compared with the indexed ones at the next lookup; most
    // edits (counts, flags, colours) change neither.
    if (m_indexValid && node->m_tree == this && !node->m_dirty) {
        node->m_dirty = true;
        m_dirty.push_back(node);
    }
    ++m_generation;
    return node->m_data;
}

// ---- lookups -----------------------------------------------------------------

namespace
{

// Takes one holder from a key. Of two holders, the first leaving gives count 1 and no known first;
// the other leaving gives count 1 with the first still right. An entry without holders is erased,
// so a key found in a hash has at least one.
template <typename Hash, typename Key>
void dropHolder(Hash& hash, const Key& key, const FolderNode* node)
{
    const auto it = hash.find(key);
    if (it == hash.end())
        return;
    if (--it->count == 0)
        hash.erase(it);
    else if (it->first == node)
        it->first = nullptr; // the next holder is found when it is asked for
}

} // namespace

// Brings both nodes to the same depth, then climbs in step until they share a parent, whose child
// list decides. With depths 3 and 1, x first climbs two levels. Under different top-level nodes
// the climb ends at null parents, and m_top decides.
bool FolderTree::precedes(const FolderNode* a, const FolderNode* b) const
{
    if (a == b)
        return false;
    const int da = a->depth();
    const int db = b->depth();
    const FolderNode* x = a;
    const FolderNode* y = b;
    for (int d = da; d > db; --d)
        x = x->m_parent;
    for (int d = db; d > da; --d)
        y = y->m_parent;
    if (x == y) // one lies inside the other: the outer one comes first
        return da < db;
    while (x->m_parent != y->m_parent) {
        x = x->m_parent;
        y = y->m_parent;
    }
    for (const auto& s : siblingsOf(x->m_parent)) {
        if (s.get() == x)
            return true;
        if (s.get() == y)
            return false;
    }
    return false;
}

void FolderTree::addHolder(KeyHolders& h, FolderNode* node, bool last) const
{
    if (h.count == 0) {
        h = KeyHolders{node, 1, m_order};
        return;
    }
    // A first holder not known stays unknown; it is found when asked for.
    if (isKnown(h)) {
        if (!last && precedes(node, h.first))
            h.first = node;
        // A single holder counts as known even with an old order, so the current one must be
        // stored before a second holder makes it matter.
        h.order = m_order;
    }
    ++h.count;
}

// The keys are remembered in the node so that its hash entries can still be found after the record
// has changed.
void FolderTree::holdKeys(FolderNode* node, bool last) const
{
    const FolderRecord& d = node->m_data;
    node->m_dirty = false;
    node->m_indexedId = d.FolderId;
    addHolder(m_byId[d.FolderId], node, last);
    node->m_indexedName = d.Name.isEmpty() ? QByteArray() : Win1252::toUpperAZ(d.Name.view());
    if (!node->m_indexedName.isEmpty())
        addHolder(m_byName[node->m_indexedName], node, last);
}

void FolderTree::releaseKeys(FolderNode* node) const
{
    dropHolder(m_byId, node->m_indexedId, node);
    if (!node->m_indexedName.isEmpty())
        dropHolder(m_byName, node->m_indexedName, node);
}

void FolderTree::reindexNode(FolderNode* node) const
{
    node->m_dirty = false;
    const FolderRecord& d = node->m_data;
    if (d.FolderId != node->m_indexedId) {
        dropHolder(m_byId, node->m_indexedId, node);
        node->m_indexedId = d.FolderId;
        addHolder(m_byId[d.FolderId], node, false);
    }
    // Renaming Work to WORK keeps the folded key, so nothing moves in the hash.
    if (!Win1252::equalsFoldedAZ(node->m_indexedName, d.Name.view())) {
        if (!node->m_indexedName.isEmpty())
            dropHolder(m_byName, node->m_indexedName, node);
        node->m_indexedName = d.Name.isEmpty() ? QByteArray() : Win1252::toUpperAZ(d.Name.view());
        if (!node->m_indexedName.isEmpty())
            addHolder(m_byName[node->m_indexedName], node, false);
    }
}

void FolderTree::flushEdits() const
{
    for (FolderNode* n : m_dirty)
        reindexNode(n);
    m_dirty.clear();
}

// Lookups call this before reading the hashes. Building passes last as true, which spares
// addHolder() the climb through precedes() for each node.
void FolderTree::ensureIndex() const
{
    if (m_indexValid) {
        flushEdits();
        return;
    }
    m_byId.clear();
    m_byName.clear();
    m_dirty.clear();
    // In pre-order each node comes after every holder seen before it.
    forEachPreOrder([this](FolderNode* n) { holdKeys(n, true); });
    m_indexValid = true;
}

// One walk finds the first holder of every key whose first holder is not
// known: the first node met holding it.
void FolderTree::resolveFirstMatches() const
{
    // Setting the order makes the key known, so nodes met later in the walk leave it alone. The
    // walk goes by the indexed keys, so edits must have been flushed before it.
    const auto claim = [this](KeyHolders& h, FolderNode* n) {
        if (!isKnown(h)) {
            h.first = n;
            h.order = m_order;
        }
    };
    forEachPreOrder([&](FolderNode* n) {
        if (auto it = m_byId.find(n->m_indexedId); it != m_byId.end())
            claim(*it, n);
        if (!n->m_indexedName.isEmpty())
            if (auto it = m_byName.find(n->m_indexedName); it != m_byName.end())
                claim(*it, n);
    });
}

FolderNode* FolderTree::findById(std::int32_t id) const
{
    ensureIndex();
    auto it = m_byId.constFind(id);
    if (it == m_byId.cend())
        return nullptr;
    // The first holder is unknown after a sort, or after the first of several holders has left the
    // key.
    if (!isKnown(*it)) {
        resolveFirstMatches();
        it = m_byId.constFind(id);
    }
    return it->first;
}

FolderNode* FolderTree::findByName(QByteArrayView name) const
{
    // A stored name is never longer than the record holds.
    if (name.isEmpty() || name.size() > decltype(FolderRecord::Name)::Capacity)
        return nullptr;
    ensureIndex();
    const QByteArray key = Win1252::toUpperAZ(name);
    auto it = m_byName.constFind(key);
    if (it == m_byName.cend())
        return nullptr;
    if (!isKnown(*it)) {
        resolveFirstMatches();
        it = m_byName.constFind(key);
    }
    return it->first;
}

namespace
{
// Iterative, so that a damaged file with a very deep tree cannot exhaust the stack.
void walk(const std::vector<std::unique_ptr<FolderNode>>& nodes,
          const std::function<void(FolderNode*)>& visit)
{
    std::vector<FolderNode*> stack;
    // Pushed last to first, so that the first node is popped first.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        FolderNode* n = stack.back();
        stack.pop_back();
        visit(n);
        // Children go on top of the waiting siblings, so a subtree is finished before the next
        // sibling starts. They are read after visit() returns, so visit() must not destroy the
        // node.
        for (int k = n->childCount() - 1; k >= 0; --k)
            stack.push_back(n->child(k));
    }
}
} // namespace

void FolderTree::forEachPreOrder(const std::function<void(FolderNode*)>& visit) const
{
    walk(m_top, visit);
}

void FolderTree::forEachPreOrder(const std::function<void(FolderNode*, int)>& visit) const
{
    std::vector<std::pair<FolderNode*, int>> stack;
    for (auto it = m_top.rbegin(); it != m_top.rend(); ++it)
        stack.emplace_back(it->get(), 0);
    while (!stack.empty()) {
        auto [n, depth] = stack.back();
        stack.pop_back();
        visit(n, depth);
        for (int k = n->childCount() - 1; k >= 0; --k)
            stack.emplace_back(n->child(k), depth + 1);
    }
}

std::vector<FolderNode*> FolderTree::preOrder() const
{
    std::vector<FolderNode*> out;
    forEachPreOrder([&out](FolderNode* n) { out.push_back(n); });
    return out;
}

// Goes to the first child, else to the next sibling of the node or of its nearest ancestor that
// has one. Take a single top-level A holding B and C, with D inside B: D has no next sibling, so
// the climb to B finds C; from C the climb runs out and gives null.
FolderNode* FolderTree::nextPreOrder(const FolderNode* node, const FolderTree& tree)
{
    if (!node)
        return nullptr;
    if (node->childCount())
        return node->child(0);
    for (const FolderNode* n = node; n; n = n->parent()) {
        const auto& siblings = tree.siblingsOf(n->parent());
        const int r = n->row();
        if (r >= 0 && r + 1 < int(siblings.size()))
            return siblings[std::size_t(r) + 1].get();
    }
    return nullptr;
}
