#pragma once

#include "storage/FolderTree.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// What the folder chooser offers and lets through, without a window: its own
// copy of the folder tree as the folder file holds it, the folders a caller
// keeps out, and which folder OK takes.
class FolderChoice
{
public:
    static constexpr int ExclusionSlots = 50;
    // Folder ids that cannot be chosen; -1 marks an empty slot.
    using Exclusions = std::array<std::int32_t, ExclusionSlots>;
    static Exclusions noExclusions();

    // The tree from the bytes of a folder file, read as the main window reads
    // it. A file that cannot be read (too short, foreign) gives an empty tree.
    void readFolderFile(QByteArrayView bytes);
    // The same from the folder file of a database directory; a missing or
    // unreadable file gives an empty tree. Nothing is ever written back.
    void readFromDirectory(const QString& databaseDir);

    const FolderTree& tree() const { return m_tree; }
    FolderTree& tree() { return m_tree; }

    // The rules take the caller's exclusions each time: the caller fills them
    // after the chooser was made.
    static bool isExcluded(std::int32_t folderId, const Exclusions& excluded);
    // Whether the focus may rest on the folder: not when it is excluded,
    // unless exclusions are ignored.
    static bool canFocus(const FolderNode* node, const Exclusions& excluded, bool ignoreExclusions);

    struct Chosen {
        std::int32_t id = -1;
        QString name;
    };
    // What OK takes from the focused folder; nothing (the chooser stays open)
    // with no folder, a negative id, or an excluded one unless exclusions are
    // ignored. The root gives id 0.
    static std::optional<Chosen> choose(const FolderNode* focused, const Exclusions& excluded,
                                        bool ignoreExclusions);

    // The folder to focus on showing: the first in pre-order with this id,
    // when the focus may rest on it; null otherwise (also for -1).
    FolderNode* folderToFocus(std::int32_t folderId, const Exclusions& excluded,
                              bool ignoreExclusions) const;

    // The text drawn after a folder's name: "(n)" for every folder but the
    // root (id 0), also when n is 0.
    static QString countText(const FolderNode* node);

private:
    FolderTree m_tree;
};
