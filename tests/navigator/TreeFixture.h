#pragma once

// Folder trees written as lines "depth name" in pre-order, and looking at them.

#include "storage/Database.h"

#include <QStringList>

namespace
{

// Builds a tree from lines "depth name" in pre-order, e.g. {"0 Root", "1 A", "2 A1"};
// the first line becomes the root (id 0), the others get fresh ids.
inline void build(Database& db, const QStringList& lines)
{
    db.clear();
    db.folders.clear();
    std::vector<FolderNode*> lastAt;
    for (const QString& line : lines) {
        const int depth = line.section(QLatin1Char(' '), 0, 0).toInt();
        const QByteArray name = line.section(QLatin1Char(' '), 1).toLatin1();
        lastAt.resize(std::size_t(depth));
        FolderNode* parent = depth > 0 ? lastAt.back() : nullptr;
        FolderRecord d;
        d.Name.assign(name);
        d.FolderId = db.folders.isEmpty() ? 0 : ++db.NextFolderId;
        lastAt.push_back(db.folders.insert(parent, d));
    }
}

inline FolderNode* byName(const Database& db, const char* name)
{
    for (FolderNode* n : db.folders.preOrder())
        if (n->data().Name.view() == QByteArrayView(name))
            return n;
    return nullptr;
}

inline QStringList names(const FolderTree& tree)
{
    QStringList out;
    tree.forEachPreOrder([&out](FolderNode* n) {
        out << QString(n->depth(), QLatin1Char('.')) + n->data().Name.text();
    });
    return out;
}

inline QString nameOf(const FolderNode* n)
{
    return n ? n->data().Name.text() : QStringLiteral("<none>");
}

} // namespace
