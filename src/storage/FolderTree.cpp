#include "FolderTree.h"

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
        n->m_children.clear();
    }
}

int FolderNode::row() const
{
    const std::vector<std::unique_ptr<FolderNode>>* siblings =
        m_parent ? &m_parent->m_children : (m_tree ? &m_tree->m_top : nullptr);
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

const std::vector<std::unique_ptr<FolderNode>>& FolderTree::siblingsOf(const FolderNode* parent) const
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

FolderNode* FolderTree::insert(FolderNode* parent, const TFolderNodeData& data, int position)
{
    auto node = std::make_unique<FolderNode>();
    node->m_data = data;
    node->m_expanded = data.Expanded != 0;
    return insert(parent, std::move(node), position);
}

FolderNode* FolderTree::insert(FolderNode* parent, std::unique_ptr<FolderNode> node, int position)
{
    auto& siblings = siblingsOf(parent);
    FolderNode* raw = node.get();
    adopt(raw, parent);
    if (position < 0 || position > int(siblings.size()))
        siblings.push_back(std::move(node));
    else
        siblings.insert(siblings.begin() + position, std::move(node));
    ++m_generation;
    return raw;
}

std::unique_ptr<FolderNode> FolderTree::take(FolderNode* node)
{
    auto& siblings = siblingsOf(node->m_parent);
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [node](const auto& p) { return p.get() == node; });
    if (it == siblings.end())
        return nullptr;
    std::unique_ptr<FolderNode> owned = std::move(*it);
    siblings.erase(it);
    owned->m_parent = nullptr;
    owned->m_tree = nullptr;
    ++m_generation;
    return owned;
}

void FolderTree::clear()
{
    m_top.clear();
    ++m_generation;
}

void FolderTree::sortChildren(FolderNode* parent,
                              const std::function<bool(const FolderNode&, const FolderNode&)>& less)
{
    auto& siblings = siblingsOf(parent);
    std::stable_sort(siblings.begin(), siblings.end(),
                     [&less](const auto& a, const auto& b) { return less(*a, *b); });
    ++m_generation;
}

TFolderNodeData& FolderTree::edit(FolderNode* node)
{
    ++m_generation;
    return node->m_data;
}

namespace {
// Iterative, so that a damaged file with a very deep tree cannot exhaust the stack.
void walk(const std::vector<std::unique_ptr<FolderNode>>& nodes,
          const std::function<void(FolderNode*)>& visit)
{
    std::vector<FolderNode*> stack;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        FolderNode* n = stack.back();
        stack.pop_back();
        visit(n);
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
