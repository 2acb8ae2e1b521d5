/*
 * Judges where a drag may land, carries out the drop on the folder tree or on the quotations'
 * folder slots, and turns a branch into bytes or text and back. A folder drag passes from
 * positionInRow through acceptsDrop to moveFolder, which gets the final place from attachPoint.
 * Slot changes are reported to the database with the record's earlier state.
 */
#include "FolderMoves.h"

#include "FolderRules.h"
#include "storage/DatabaseFiles.h"

#include <QDataStream>
#include <QIODevice>

namespace FolderMoves
{

DropPosition positionInRow(int y, int rowTop, int rowHeight)
{
    // A row 20 high at 100 has a margin of 5: up to 104 is Above, 105 to 114 On, from 115 Below.
    // Low rows keep edges of 2.
    const int margin = std::max(2, rowHeight / 4);
    if (y < rowTop + margin)
        return DropPosition::Above;
    if (y >= rowTop + rowHeight - margin)
        return DropPosition::Below;
    return DropPosition::On;
}

bool acceptsDrop(DragSource source, const FolderNode* target, DropPosition position,
                 const FolderNode* focused)
{
    if (source == DragSource::Other || !target || target == focused)
        return false;
    if (source == DragSource::Quotations)
        return !FolderRules::isRootFolder(target) && position == DropPosition::On;
    // A folder cannot go into its own subtree, which would cut the branch off from the tree.
    if (!focused || FolderRules::isRootFolder(focused) || target->isInside(focused))
        return false;
    // Nothing may be placed beside the root, only in it.
    return position == DropPosition::On || !FolderRules::isRootFolder(target);
}

// The target must not be null. For a target in row 2, Above gives 2 and Below gives 3.
Attach attachPoint(const FolderNode* target, DropPosition position)
{
    switch (position) {
    case DropPosition::On:
        return {const_cast<FolderNode*>(target), -1};
    case DropPosition::Above:
        return {target->parent(), target->row()};
    case DropPosition::Below:
        return {target->parent(), target->row() + 1};
    }
    return {};
}

bool moveFolder(FolderTree& tree, FolderNode* moved, FolderNode* target, DropPosition position)
{
    if (!moved || !target || target->isInside(moved))
        return false;
    std::unique_ptr<FolderNode> taken = tree.take(moved);
    // The target's row is read after the moved folder has left its siblings.
    const Attach at = attachPoint(target, position);
    // With A, B, C and A dropped below C, C has moved up to row 1, so A goes in at 2, the end.
    tree.insert(at.parent, std::move(taken), at.position);
    return true;
}

CountChanges dropQuotations(Database& db, const std::vector<int>& quoteIndexes,
                            std::int32_t sourceId, std::int32_t targetId)
{
    CountChanges counts;
    for (int i : quoteIndexes) {
        if (i < 0 || std::size_t(i) >= db.quotes.size())
            continue;
        QuoteRecord& q = db.quotes.edit(std::size_t(i));
        // QuoteChanged needs the record as it was, so it is copied before any slot changes.
        const QuoteRecord before = q;
        for (std::int32_t& slot : q.FolderIds)
            if (slot == sourceId)
                slot = 0;
        // Counted for each valid index without checking the slots, so the indexes must be distinct
        // quotations filed in the source.
        ++counts.sourceLowered;
        // Already in the target: the source slot is just emptied and the target's count stays.
        if (!q.inFolder(targetId)) {
            for (std::int32_t& slot : q.FolderIds)
                if (slot == 0) {
                    slot = targetId;
                    ++counts.targetRaised;
                    break;
                }
        }
        db.QuoteChanged(i, before);
    }
    return counts;
}

int fileQuotations(Database& db, const std::vector<int>& quoteIndexes, std::int32_t targetId)
{
    int filed = 0;
    for (int i : quoteIndexes) {
        if (i < 0 || std::size_t(i) >= db.quotes.size())
            continue;
        QuoteRecord& q = db.quotes.edit(std::size_t(i));
        if (!q.isLive() || q.inFolder(targetId))
            continue;
        for (std::int32_t& slot : q.FolderIds)
            if (slot <= 0) {
                // Copied only once a free slot is found; a quotation without one is neither
                // changed nor counted.
                const QuoteRecord before = q;
                slot = targetId;
                db.QuoteChanged(i, before);
                ++filed;
                break;
            }
    }
    return filed;
}

QByteArray branchData(const FolderNode& top)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    const int topDepth = top.depth();
    // The lambda receives itself as an argument in order to recurse. Parents are written before
    // their children, the order pasteBranch relies on.
    const auto write = [&](const FolderNode& node, const auto& self) -> void {
        out << qint32(node.depth() - topDepth) << SaveFolderNode(node);
        for (int c = 0; c < node.childCount(); ++c)
            self(*node.child(c), self);
    };
    write(top, write);
    return data;
}

FolderNode* pasteBranch(FolderTree& tree, FolderNode* parent, QByteArrayView data)
{
    QByteArray bytes = data.toByteArray();
    QDataStream in(&bytes, QIODevice::ReadOnly);
    std::vector<FolderNode*> atDepth; // the last folder inserted at each depth
    FolderNode* top = nullptr;
    while (!in.atEnd()) {
        qint32 depth = -1;
        QByteArray record;
        in >> depth >> record;
        // Stops at damaged data, a skipped level or a second top folder.
        if (in.status() != QDataStream::Ok || depth < 0 || std::size_t(depth) > atDepth.size() ||
            (depth == 0 && top))
            break; // not a branch of ours: what was read so far stays
        FolderRecord payload;
        LoadFolderNode(record, payload);
        FolderNode* under = depth == 0 ? parent : atDepth[std::size_t(depth - 1)];
        FolderNode* node = tree.insert(under, payload);
        // Forgets deeper folders of the finished branch. With depths 0, 1, 2, 1 the fourth folder
        // goes under the first and replaces the second in the list.
        atDepth.resize(std::size_t(depth));
        atDepth.push_back(node);
        if (!top)
            top = node;
    }
    return top;
}

QString branchText(const FolderNode& top)
{
    QString text;
    const int topDepth = top.depth();
    const auto write = [&](const FolderNode& node, const auto& self) -> void {
        // Two spaces per level below the top, so a grandchild is indented by four.
        text += QString(2 * (node.depth() - topDepth), QLatin1Char(' ')) + node.data().Name.text() +
                QLatin1Char('\n');
        for (int c = 0; c < node.childCount(); ++c)
            self(*node.child(c), self);
    };
    write(top, write);
    return text;
}

} // namespace FolderMoves
