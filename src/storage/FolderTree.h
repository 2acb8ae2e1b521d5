#pragma once

#include "Records.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class FolderTree;

// One folder of the tree: its record and its expanded state. A node owns its
// children. Its record is read here and changed through FolderTree::edit, so
// that the tree can keep its lookups up to date.
class FolderNode
{
public:
    FolderNode() = default;
    FolderNode(const FolderNode&) = delete;
    FolderNode& operator=(const FolderNode&) = delete;
    ~FolderNode();

    const FolderRecord& data() const { return m_data; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded) { m_expanded = expanded; }

    FolderNode* parent() const { return m_parent; }
    int childCount() const { return int(m_children.size()); }
    FolderNode* child(int i) const { return m_children[std::size_t(i)].get(); }
    // Position among its siblings (among the top-level nodes for those).
    int row() const;
    // 0 for a top-level node.
    int depth() const;
    // True when this node is the other one or lies below it.
    bool isInside(const FolderNode* other) const;

private:
    friend class FolderTree;
    FolderRecord m_data;
    bool m_expanded = true;
    FolderNode* m_parent = nullptr;
    const FolderTree* m_tree = nullptr; // null while taken out of a tree
    std::vector<std::unique_ptr<FolderNode>> m_children;
    // The keys the tree's lookups hold this node under (the name A-Z folded,
    // empty for an empty name), and whether an edit may have changed them.
    std::int32_t m_indexedId = 0;
    QByteArray m_indexedName;
    bool m_dirty = false;
};

// The folder tree of a database: any number of top-level nodes (the first is
// normally the root folder, id 0), each with its subtree.
class FolderTree
{
public:
    FolderTree() = default;
    FolderTree(const FolderTree&) = delete;
    FolderTree& operator=(const FolderTree&) = delete;

    int topLevelCount() const { return int(m_top.size()); }
    FolderNode* topLevel(int i) const { return m_top[std::size_t(i)].get(); }
    FolderNode* firstNode() const { return m_top.empty() ? nullptr : m_top.front().get(); }
    bool isEmpty() const { return m_top.empty(); }
    int nodeCount() const;

    // Adds a node as child `position` of `parent` (a top-level node when parent
    // is null); position -1 appends.
    FolderNode* insert(FolderNode* parent, const FolderRecord& data, int position = -1);
    // Takes a node and its subtree out of the tree; the caller owns it.
    std::unique_ptr<FolderNode> take(FolderNode* node);
    // Puts a node taken out before back in as child `position` of `parent`.
    FolderNode* insert(FolderNode* parent, std::unique_ptr<FolderNode> node, int position = -1);
    void remove(FolderNode* node) { take(node); }
    void clear();
    // Reorders the children of `parent` (top level when null) stably.
    void sortChildren(FolderNode* parent,
                      const std::function<bool(const FolderNode&, const FolderNode&)>& less);

    // The record of a node, for changing it.
    FolderRecord& edit(FolderNode* node);

    // Nodes in pre-order: a node, then its children in order with theirs.
    void forEachPreOrder(const std::function<void(FolderNode*)>& visit) const;
    // The same with each node's depth, without walking up to find it.
    void forEachPreOrder(const std::function<void(FolderNode*, int depth)>& visit) const;
    std::vector<FolderNode*> preOrder() const;
    // The next node in pre-order after `node`, or null.
    static FolderNode* nextPreOrder(const FolderNode* node, const FolderTree& tree);

    // First node in pre-order with this folder id; null when none.
    FolderNode* findById(std::int32_t id) const;
    // First node in pre-order whose name equals this one, A-Z compared without
    // case; null when none or when the name is empty.
    FolderNode* findByName(QByteArrayView name) const;

    // Bumped by every change of shape or of a record.
    std::uint64_t generation() const { return m_generation; }

private:
    friend class FolderNode;
    std::vector<std::unique_ptr<FolderNode>>& siblingsOf(FolderNode* parent);
    const std::vector<std::unique_ptr<FolderNode>>& siblingsOf(const FolderNode* parent) const;
    void adopt(FolderNode* node, FolderNode* parent);

    // The nodes holding one key: how many, and the first of them in
    // pre-order when that is known. With one holder it always is; with more,
    // `first` is right only if no reordering happened since it was found
    // (`order` equals m_order).
    struct KeyHolders {
        FolderNode* first = nullptr;
        int count = 0;
        std::uint64_t order = 0;
    };
    bool isKnown(const KeyHolders& h) const
    {
        return h.first && (h.count == 1 || h.order == m_order);
    }
    // True when `a` comes before `b` in pre-order (both in this tree).
    bool precedes(const FolderNode* a, const FolderNode* b) const;
    // `last`: the node is known to come after every other holder.
    void addHolder(KeyHolders& h, FolderNode* node, bool last) const;
    void holdKeys(FolderNode* node, bool last) const;
    void releaseKeys(FolderNode* node) const;
    void reindexNode(FolderNode* node) const;
    void flushEdits() const;
    void ensureIndex() const;
    void resolveFirstMatches() const;

    std::vector<std::unique_ptr<FolderNode>> m_top;
    std::uint64_t m_generation = 0;

    // Lookups: built at the first one, then kept up to date by every change.
    mutable bool m_indexValid = false;
    mutable QHash<std::int32_t, KeyHolders> m_byId;
    mutable QHash<QByteArray, KeyHolders> m_byName;
    mutable std::vector<FolderNode*> m_dirty; // edited nodes, all in the tree
    // Bumped when siblings are reordered: every key held more than once then
    // has to find its first holder again.
    std::uint64_t m_order = 0;
};
