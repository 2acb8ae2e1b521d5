/*
 * Stores the size of QuotesInFolder() in the record of each folder given, skipping ids without a
 * node.
 */
#include "FolderCounts.h"

#include "Database.h"

void RecountFolders(Database& db, const std::set<std::int32_t>& folderIds)
{
    for (const std::int32_t f : folderIds)
        if (FolderNode* node = db.FindFolderNode(f))
            db.folders.edit(node).QuoteCount = int(db.QuotesInFolder(f).size());
}
