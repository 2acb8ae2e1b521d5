// The folders file: the navigator's tree, a record a folder in tree order.

#include "FileFormat.h"

using namespace FileFormat;

namespace
{

// A cut folder record is kept when it still holds its name and level.
constexpr int kFolderKeepBytes = 100;

} // namespace

// ---- folders --------------------------------------------------------------------

namespace
{

// Places a record in the tree being rebuilt, after `previous` (standing at
// `depth`, which is updated to the depth of the node that took the record).
FolderNode* placeFolder(FolderTree& tree, FolderNode* previous, int& depth,
                        const FolderRecord& d)
{
    // The first record goes to the top level whatever level it claims. The depth is set to the
    // place it got, so the records after it are measured from there.
    if (!previous) {
        depth = 0;
        return tree.insert(nullptr, d);
    }
    const int level = d.Level;
    const int p = depth;
    if (level == p)
        return tree.insert(previous->parent(), d);
    if (level == p + 1) {
        depth = p + 1;
        return tree.insert(previous, d);
    }
    if (level < p) {
        // Climbs from the parent, at depth p - 1, to the ancestor at the record's own level, then
        // inserts under that ancestor's parent. With p = 3 and level 1, the loop climbs once from
        // depth 2 to depth 1, and the record becomes a sibling there. At level 0 the ancestor has
        // no parent, so the record goes to the top.
        FolderNode* n = previous->parent();
        int nDepth = p - 1;
        while (n && nDepth > level) {
            n = n->parent();
            --nDepth;
        }
        depth = level;
        return tree.insert(n ? n->parent() : nullptr, d);
    }
    // A jump of more than one level: the previous node takes the record.
    tree.edit(previous) = d;
    previous->setExpanded(d.Expanded != 0);
    // The depth stays as it was because the node has not moved. After a node at depth 1 takes a
    // record of level 3, a following record of level 2 becomes its child.
    return previous;
}

} // namespace

// Rebuilds the tree from the file's bytes in one pass, since each record's place follows from its
// level and from the node placed before it. A bad header returns before the tree and the folder id
// are touched. Damage further on is noted in the problems, and the result still counts as read.
FileReport ParseFolders(QByteArrayView bytes, FolderTree& tree, std::int32_t& nextFolderId)
{
    FileReport r;
    if (!checkHeader(bytes, FileHeaders::Folders, r))
        return r;
    r.version = versionOf(FileHeaders::Folders);
    const qint64 headerSize = sizeOf(FileHeaders::Folders);

    tree.clear();
    nextFolderId = Database::FirstNextFolderId;
    FolderNode* previous = nullptr;
    int previousDepth = 0;
    for (qint64 pos = headerSize; pos < bytes.size(); pos += FolderRecord::RecordSize) {
        const qint64 available = bytes.size() - pos;
        if (available < FolderRecord::RecordSize) {
            r.problems << QStringLiteral("The last folder is cut short (%1 of %2 bytes)%3.")
                              .arg(available)
                              .arg(FolderRecord::RecordSize)
                              .arg(available >= kFolderKeepBytes
                                       ? QStringLiteral("; kept as far as it goes")
                                       : QStringLiteral("; left out"));
            // From kFolderKeepBytes up, the short slice is decoded like a full record. The step of
            // the loop then passes the end of the bytes, so a cut record is always the last.
            if (available < kFolderKeepBytes)
                break;
        }
        FolderRecord d = RecordImage::decodeFolder(
            bytes.sliced(pos, std::min<qint64>(available, FolderRecord::RecordSize)));
        const int index = r.records + 1;
        if (d.Level < 0) {
            r.problems
                << QStringLiteral(
                       "Folder %1 has a level below zero (%2); it was placed at the top level.")
                       .arg(index)
                       .arg(d.Level);
            // placeFolder climbs by level and has no case for a negative one, so it is raised to
            // zero before the call.
            d.Level = 0;
        } else if (previous ? d.Level > previousDepth + 1 : d.Level > 0) {
            r.problems << QStringLiteral("Folder %1 jumps from level %2 to level %3%4.")
                              .arg(index)
                              .arg(previous ? previousDepth : 0)
                              .arg(d.Level)
                              .arg(previous ? QStringLiteral("; it replaced the folder before it")
                                            : QString());
        }
        previous = placeFolder(tree, previous, previousDepth, d);
        // Leaves nextFolderId at the highest id met, or at its starting value when no id is
        // higher.
        if (d.FolderId > 0 && d.FolderId > nextFolderId)
            nextFolderId = d.FolderId;
        // Counts records read, not nodes made: a record that replaced the folder before it counts
        // too.
        ++r.records;
    }
    r.state = FileReport::State::Read;
    return r;
}

namespace
{
// The stored expanded state and level of a node are refreshed from the tree.
FolderRecord refreshedPayload(const FolderNode& node, int depth)
{
    // Works on a copy, so saving leaves the node's own record alone. Taking the level from the
    // depth also gives a folder that was placed elsewhere than its stored level said a matching
    // level in the next file.
    FolderRecord d = node.data();
    d.Expanded = node.isExpanded() ? 1 : 0;
    d.Level = depth;
    return d;
}

void writeFolders(const FolderTree& tree, Output& out)
{
    out.append(FileHeaders::Folders);
    tree.forEachPreOrder(
        [&out](FolderNode* n, int depth) { out.appendRecord(refreshedPayload(*n, depth)); });
}
} // namespace

QByteArray SerializeFolders(const FolderTree& tree)
{
    Output out;
    writeFolders(tree, out);
    return out.take();
}

// One folder without its children: the node header, then a record in the same form as in the
// folders file.
QByteArray SaveFolderNode(const FolderNode& node)
{
    return QByteArray(FileHeaders::FolderNode) +
           RecordImage::encode(refreshedPayload(node, node.depth()));
}

bool LoadFolderNode(QByteArrayView record, FolderRecord& out)
{
    const qint64 headerSize = sizeOf(FileHeaders::FolderNode);
    // The length is tested first, so that the header text and the slice below both lie within the
    // bytes.
    if (record.size() < headerSize + FolderRecord::RecordSize ||
        headerText(record, headerSize) != QByteArrayView(FileHeaders::FolderNode)) {
        // On failure the caller's record is overwritten as well, with what decoding no bytes
        // gives, so nothing of its former content remains.
        out = RecordImage::decodeFolder(QByteArrayView());
        return false;
    }
    // Any trailing data after the record (a length and bytes) is ignored.
    out = RecordImage::decodeFolder(record.sliced(headerSize, FolderRecord::RecordSize));
    return true;
}

FileReport LoadFolders(const QString& dbDir, FolderTree& tree, std::int32_t& nextFolderId)
{
    return loadFile(dbDir, DbFile::Folders,
                    [&](QByteArrayView b) { return ParseFolders(b, tree, nextFolderId); });
}

SaveResult SaveFolders(const QString& dbDir, const FolderTree& tree, const QString& to)
{
    return saveFile(
        dbDir, DbFile::Folders, [&tree](Output& out) { writeFolders(tree, out); }, to);
}
