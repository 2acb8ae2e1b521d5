#include "storage/DatabaseFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FolderTree tree;
    std::int32_t next = 0;
    const FileReport r = ParseFolders(
        QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), tree, next);
    if (r.state != FileReport::State::Read)
        return 0;
    if (next < 100 || tree.nodeCount() > r.records)
        __builtin_trap();
    // A tree written out is rebuilt with the same shape.
    const QByteArray again = SerializeFolders(tree);
    FolderTree back;
    std::int32_t backNext = 0;
    ParseFolders(again, back, backNext);
    // Ids of records that a level jump overwrote are gone, so the counter can only drop.
    if (SerializeFolders(back) != again || backNext > next)
        __builtin_trap();
    return 0;
}
