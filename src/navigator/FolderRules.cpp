/*
 * Makes the decisions behind the navigator's folder commands: which names clash, what a new folder
 * is called and where it goes, and which folder a step leads to. The naming rules meet in
 * FindChildByName, which serves both proposeName and checkRename, so the same duplicate setting
 * governs new and changed names. The walking functions return a node or null and leave the
 * focusing to their caller. sortTree alone changes the tree; the rest only read it.
 */
#include "FolderRules.h"
#include <QCoreApplication>

#include "storage/Win1252.h"
#include "storage/StoredText.h"

namespace FolderRules
{

bool isRootFolder(const FolderNode* node)
{
    return node && node->data().FolderId == 0;
}

int stateImage(const FolderNode* node)
{
    return FolderRowDrawing::folderImage(node);
}

int flagImage(const FolderNode* node)
{
    return FolderRowDrawing::flagImage(node);
}

QString countText(const FolderNode* node)
{
    if (!node || isRootFolder(node) || node->data().QuoteCount == 0)
        return {};
    return QStringLiteral("(%1)").arg(node->data().QuoteCount);
}

FolderNode* FindChildByName(QByteArrayView name, const FolderNode* parent, bool allowDuplicates)
{
    if (allowDuplicates || !parent)
        return nullptr;
    // Children are tried in row order, so of several equal names the topmost one is returned.
    for (int i = 0; i < parent->childCount(); ++i)
        if (Win1252::equalsAZ(parent->child(i)->data().Name.view(), name))
            return parent->child(i);
    return nullptr;
}

QByteArray proposeName(const FolderNode* parent, int n, bool allowDuplicates)
{
    auto nameOf = [](int k) { return QByteArray("New Folder ") + QByteArray::number(k); };
    // With n = 3 and a child called "New Folder 3", the loop moves on to 4 and stops if that name
    // is free. With duplicates allowed, or without a parent, FindChildByName finds nothing and n
    // is kept as given.
    while (n < LastProposalNumber && FindChildByName(nameOf(n), parent, allowDuplicates))
        ++n;
    return nameOf(n);
}

NewFolderPlan planAddFolder(const FolderTree& tree, FolderNode* focused, bool allowDuplicates)
{
    NewFolderPlan plan;
    // A top-level folder other than the root yields a null parent, so the new folder also goes to
    // the top level, where proposeName has no children to compare with. With the root focused and
    // two folders in it, siblings is 2 and the first number tried is 4.
    plan.parent = !focused->parent() && focused->data().FolderId == 0 ? focused : focused->parent();
    const int siblings = plan.parent ? plan.parent->childCount() : tree.topLevelCount();
    // The new folder is counted among its siblings, then one more.
    plan.name = proposeName(plan.parent, siblings + 1 + 1, allowDuplicates);
    return plan;
}

NewFolderPlan planAddSubfolder(FolderNode* focused, bool allowDuplicates)
{
    // Two children give "New Folder 3" as the first proposal, one lower than planAddFolder would
    // start for the same count.
    return {focused, proposeName(focused, focused->childCount() + 1, allowDuplicates)};
}

RenameCheck checkRename(const FolderNode* node, QByteArrayView newName, bool allowDuplicates)
{
    if (newName.isEmpty())
        return RenameCheck::Ignored;
    // A top-level folder has no parent, so this test finds no duplicate for it.
    if (FindChildByName(newName, node->parent(), allowDuplicates))
        return RenameCheck::Duplicate;
    return RenameCheck::Accepted;
}

QString duplicateNameMessage(const QString& name)
{
    return QLatin1Char('"') + name + QStringLiteral("\"\n\r\n\r") +
           QCoreApplication::translate(
               "FolderRules",
               "There is already an item with this name. If you want to have duplicate "
               "names, you need to adjust your settings in Pithbook.");
}

QString deleteQuestion(const FolderNode* node)
{
    const QString name = node->data().Name.text();
    if (node->childCount() > 0)
        return QCoreApplication::translate(
                   "FolderRules",
                   "This contains sub-folders that may have data. Are you sure you want "
                   "to delete \"%1\" ?")
            .arg(name);
    return name + QCoreApplication::translate(
                      "FolderRules", "\r\n\r\nAre you sure you want to delete this folder?");
}

FolderNode* nodeAbove(const FolderTree& tree, const FolderNode* node,
                      const ExpandedTest& isExpanded)
{
    const int row = node->row();
    if (row <= 0)
        return node->parent();
    // The row is at least 1 here, so a previous sibling exists on either path.
    FolderNode* n = node->parent() ? node->parent()->child(row - 1) : tree.topLevel(row - 1);
    auto open = [&isExpanded](const FolderNode* m) {
        return isExpanded ? isExpanded(m) : m->isExpanded();
    };
    // Goes down through last children for as long as the branches are open. Without a test from
    // the caller, the nodes' own expanded flags decide.
    while (n->childCount() > 0 && open(n))
        n = n->child(n->childCount() - 1);
    return n;
}

bool lessByName(const FolderNode& a, const FolderNode& b)
{
    return StoredText::compareAZ(a.data().Name.view(), b.data().Name.view()) < 0;
}

void sortTree(FolderTree& tree, bool autoSort)
{
    if (!autoSort)
        return; // every comparison would be "equal": a stable sort changes nothing
    // Nodes keep their addresses when reordered, so the list stays valid.
    const std::vector<FolderNode*> nodes = tree.preOrder();
    tree.sortChildren(nullptr, lessByName);
    for (FolderNode* n : nodes)
        if (n->childCount() > 1)
            tree.sortChildren(n, lessByName);
}

FolderNode* previousPreOrder(const FolderTree& tree, const FolderNode* node)
{
    if (!node)
        return nullptr;
    const int row = node->row();
    if (row <= 0)
        return node->parent();
    FolderNode* n = node->parent() ? node->parent()->child(row - 1) : tree.topLevel(row - 1);
    // Unlike nodeAbove, this enters closed branches too, so the result may be a folder that is not
    // drawn at the moment.
    while (n->childCount() > 0)
        n = n->child(n->childCount() - 1);
    return n;
}

FolderNode* nextPreOrder(const FolderTree& tree, const FolderNode* node)
{
    return FolderTree::nextPreOrder(node, tree);
}

FolderNode* nextNonEmpty(const FolderTree& tree, const FolderNode* from)
{
    // The walk begins behind `from`, so a folder with quotations is not its own answer.
    for (FolderNode* n = nextPreOrder(tree, from); n; n = nextPreOrder(tree, n))
        if (n->data().QuoteCount > 0)
            return n;
    return nullptr;
}

FolderNode* nextWithMarker(const FolderTree& tree, const FolderNode* from, int marker)
{
    for (FolderNode* n = nextPreOrder(tree, from); n; n = nextPreOrder(tree, n))
        if (n->data().FlagMarker == marker)
            return n;
    // Reached when nothing after `from` matches. With the flag on the second and fifth folders and
    // `from` at the fifth, the first loop finds none and this one returns the second.
    for (FolderNode* n = tree.firstNode(); n; n = nextPreOrder(tree, n))
        if (n->data().FlagMarker == marker)
            return n;
    return nullptr;
}

} // namespace FolderRules
