#pragma once

#include "storage/Database.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <vector>

// Moving folders and quotations between folders: the rules a drag is judged
// by, what a drop does to the tree and to the quotations' folder slots, and
// the clipboard form of a branch of folders. Plain functions, no widgets.
namespace FolderMoves
{

// Where over a folder the pointer is: its top quarter, the middle, its
// bottom quarter.
enum class DropPosition { Above, On, Below };
DropPosition positionInRow(int y, int rowTop, int rowHeight);

enum class DragSource { Other, Folder, Quotations };

// Whether a drag from `source` may be dropped at `position` of `target`;
// `focused` is the navigator's focused folder (the folder dragged, or the one
// whose quotations are dragged).
bool acceptsDrop(DragSource source, const FolderNode* target, DropPosition position,
                 const FolderNode* focused);

// Where a folder dropped at `position` of `target` goes: the new parent (null
// for the top level) and its place among the parent's children, counted
// after the moved folder has left its old place.
struct Attach {
    FolderNode* parent = nullptr;
    int position = -1; // -1: last
};
Attach attachPoint(const FolderNode* target, DropPosition position);

// Moves `moved` with its subtree to `attach`; false (nothing moves) when the
// place lies inside `moved`.
bool moveFolder(FolderTree& tree, FolderNode* moved, FolderNode* target, DropPosition position);

// Quotations dropped from folder `sourceId` on folder `targetId`: every slot
// holding the source is emptied (0), then the target goes into the first
// slot holding 0 unless the quotation is filed there already. The database's
// folder index is told of every change. The counts of the two folders change
// by these amounts.
struct CountChanges {
    int sourceLowered = 0;
    int targetRaised = 0;
};
CountChanges dropQuotations(Database& db, const std::vector<int>& quoteIndexes,
                            std::int32_t sourceId, std::int32_t targetId);

// Quotations copied to folder `targetId`: each one not filed there yet takes
// the first empty slot (0 or less); one without a free slot stays as it is.
// Returns how many were filed.
int fileQuotations(Database& db, const std::vector<int>& quoteIndexes, std::int32_t targetId);

// A folder with its sub-folders as the clipboard holds them: one transfer
// record per folder in pre-order, each with its depth below the top.
QByteArray branchData(const FolderNode& top);
// Inserts the branch as the last child of `parent` (top level when null).
// Each folder's payload is its record whole, its id included; a record the
// transfer reader ignores gives an all-zero payload. Returns the new top
// folder, or null when the data holds no folder.
FolderNode* pasteBranch(FolderTree& tree, FolderNode* parent, QByteArrayView data);
// The folder names of the branch, indented by depth, for other programs.
QString branchText(const FolderNode& top);

} // namespace FolderMoves
