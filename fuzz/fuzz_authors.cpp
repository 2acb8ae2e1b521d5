#include "storage/DatabaseFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AuthorList list;
    const FileReport r =
        ParseAuthors(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), list);
    if (r.state != FileReport::State::Read)
        return 0;
    // The lookups agree with the list they index.
    for (int i = 0; i < list.size(); ++i) {
        const int byId = list.FindAuthorById(list[i].AuthorId);
        if (list[i].isLive() && (byId < 0 || byId > i))
            __builtin_trap();
    }
    const QByteArray again = SerializeAuthors(list);
    AuthorList back;
    ParseAuthors(again, back);
    if (SerializeAuthors(back) != again)
        __builtin_trap();
    return 0;
}
