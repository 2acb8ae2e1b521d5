#pragma once

#include "storage/FolderTree.h"
#include "ui/FolderRowDrawing.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

// What the navigator's commands do to the folder tree, kept apart from any
// widget so that tests can drive them on a plain tree.
namespace FolderRules
{

// Folder ids and images.
inline constexpr int FolderImageCount = FolderRowDrawing::FolderImageCount;
inline constexpr int FlagImageCount = FolderRowDrawing::FlagImageCount;
inline constexpr int LastProposalNumber = 100000;

// The root folder (id 0) cannot be renamed, deleted or given an icon; a copy
// of it pasted elsewhere keeps that id and the same protection.
bool isRootFolder(const FolderNode* node);

// The folder icon drawn for a node: IconIndex 1..79, else 1; the root 0.
int stateImage(const FolderNode* node);
// The flag drawn for a node: FlagMarker 1..40, else 0 (none).
int flagImage(const FolderNode* node);
// "(n)" after the name of a non-root folder with a count, else empty.
QString countText(const FolderNode* node);

// The first child of `parent` whose name equals `name`, A-Z compared without
// case; none when duplicates are allowed or there is no parent.
FolderNode* FindChildByName(QByteArrayView name, const FolderNode* parent, bool allowDuplicates);

// "New Folder N", N raised while a child of `parent` bears the name; the
// number 100000 is taken unchecked.
QByteArray proposeName(const FolderNode* parent, int n, bool allowDuplicates);

// Where a new folder goes and what it is called.
struct NewFolderPlan {
    FolderNode* parent = nullptr; // null: a new top-level node
    QByteArray name;
};
// A new sibling of the focused folder (a child of the root when the root is
// focused). Counts the siblings as they will be once the new one is in.
NewFolderPlan planAddFolder(const FolderTree& tree, FolderNode* focused, bool allowDuplicates);
// A new last child of the focused folder.
NewFolderPlan planAddSubfolder(FolderNode* focused, bool allowDuplicates);

enum class RenameCheck { Ignored, Duplicate, Accepted };
// An empty text is ignored. The duplicate test includes the edited folder
// itself, so retyping its name or changing only its letter case is refused.
RenameCheck checkRename(const FolderNode* node, QByteArrayView newName, bool allowDuplicates);
// The duplicate-name message for a rejected name.
QString duplicateNameMessage(const QString& name);

// The question asked before a folder is deleted.
QString deleteQuestion(const FolderNode* node);

using ExpandedTest = std::function<bool(const FolderNode*)>;
// The node drawn just above `node`: the last visible node of the previous
// sibling's subtree, else the parent; null for the first top-level node.
FolderNode* nodeAbove(const FolderTree& tree, const FolderNode* node,
                      const ExpandedTest& isExpanded = {});

// Name order, A-Z without case; every folder is "equal" when sorting is off.
bool lessByName(const FolderNode& a, const FolderNode& b);
// Sorts every level stably; leaves the tree as it is when autoSort is off.
void sortTree(FolderTree& tree, bool autoSort);

// Pre-order neighbours; collapsed branches count like open ones.
FolderNode* previousPreOrder(const FolderTree& tree, const FolderNode* node);
FolderNode* nextPreOrder(const FolderTree& tree, const FolderNode* node);
// The first folder after `from` with a count above 0; no wrap-around.
FolderNode* nextNonEmpty(const FolderTree& tree, const FolderNode* from);
// The first folder after `from` with this flag, else the first one from the
// start of the tree (which may be `from` itself); null when none has it.
FolderNode* nextWithMarker(const FolderTree& tree, const FolderNode* from, int marker);

} // namespace FolderRules
