/*
 * Reads one folder record from arbitrary bytes; a refused record must leave the payload blank, and
 * an accepted one must keep its id and name when saved and loaded again.
 */
#include "storage/DatabaseFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FolderRecord payload;
    const bool read = LoadFolderNode(
        QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), payload);
    if (!read && (payload.FolderId != 0 || !payload.Name.isEmpty()))
        __builtin_trap();
    if (read) {
        FolderTree tree;
        // SaveFolderNode takes a node, so the record is put in a tree first.
        FolderNode* node = tree.insert(nullptr, payload);
        FolderRecord back;
        if (!LoadFolderNode(SaveFolderNode(*node), back) || back.FolderId != payload.FolderId ||
            !(back.Name == payload.Name))
            __builtin_trap();
    }
    return 0;
}
