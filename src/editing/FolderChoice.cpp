/*
 * Holds a folder tree read from the folder file and decides which of its folders may be focused
 * and chosen. Reading ends in a complete tree or an empty one. The rules keep no state: each call
 * gets the exclusions, and both choose and folderToFocus go through canFocus.
 */
#include "FolderChoice.h"

#include "storage/DatabaseFiles.h"

#include <QFile>

#include <algorithm>

FolderChoice::Exclusions FolderChoice::noExclusions()
{
    Exclusions none;
    none.fill(-1);
    return none;
}

void FolderChoice::readFolderFile(QByteArrayView bytes)
{
    std::int32_t unusedNextId = 0; // the chooser hands out no folder ids
    const FileReport report = ParseFolders(bytes, m_tree, unusedNextId);
    // A failed parse may leave some folders behind, so the tree is emptied again.
    if (report.state != FileReport::State::Read)
        m_tree.clear();
}

void FolderChoice::readFromDirectory(const QString& databaseDir)
{
    // Cleared first, so that each early return below leaves an empty tree and not the previous
    // one.
    m_tree.clear();
    if (databaseDir.isEmpty())
        return;
    QFile file(DatabaseFilePath(databaseDir, DbFile::Folders));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got before an error, so a cut-off read shows only here.
    if (file.error() != QFileDevice::NoError)
        return;
    readFolderFile(bytes);
}

bool FolderChoice::isExcluded(std::int32_t folderId, const Exclusions& excluded)
{
    if (folderId == -1) // the empty slot's mark excludes nothing
        return false;
    return std::find(excluded.begin(), excluded.end(), folderId) != excluded.end();
}

bool FolderChoice::canFocus(const FolderNode* node, const Exclusions& excluded,
                            bool ignoreExclusions)
{
    return node && (ignoreExclusions || !isExcluded(node->data().FolderId, excluded));
}

std::optional<FolderChoice::Chosen>
FolderChoice::choose(const FolderNode* focused, const Exclusions& excluded, bool ignoreExclusions)
{
    // Tested apart from the exclusions: isExcluded lets -1 through, and ignoring exclusions would
    // let through every other negative id.
    if (!focused || focused->data().FolderId < 0)
        return std::nullopt;
    if (!canFocus(focused, excluded, ignoreExclusions))
        return std::nullopt;
    return Chosen{focused->data().FolderId, focused->data().Name.text()};
}

FolderNode* FolderChoice::folderToFocus(std::int32_t folderId, const Exclusions& excluded,
                                        bool ignoreExclusions) const
{
    if (folderId == -1)
        return nullptr;
    FolderNode* node = m_tree.findById(folderId);
    return canFocus(node, excluded, ignoreExclusions) ? node : nullptr;
}

QString FolderChoice::countText(const FolderNode* node)
{
    // A null node gets the same empty text as the root.
    if (!node || node->data().FolderId == 0)
        return {};
    return QStringLiteral("(%1)").arg(node->data().QuoteCount);
}
