/*
 * Feeds arbitrary bytes to the authors reader, once from memory and once from a file read in
 * pieces, and traps when the two disagree. The list read is then checked for id lookups and for a
 * stable write and read back.
 */
#include "FuzzFile.h"
#include "storage/DatabaseFiles.h"

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    AuthorList list;
    const FileReport r = ParseAuthors(bytes, list);

    // Read from a file in pieces of any size, the bytes give what they give
    // in memory.
    writeFuzzFile(QStringLiteral("Authors.pbd"), bytes);
    // The size comes from the input, so a failing case repeats exactly: a middle byte of 9 gives
    // pieces of 10 bytes.
    SetReadChunkForTesting(size ? 1 + data[size / 2] % 800 : 0);
    AuthorList loaded;
    const FileReport l = LoadAuthors(fuzzDirectory(), loaded);
    if (l.state != r.state || l.problems != r.problems || l.records != r.records ||
        l.fileSize != r.fileSize ||
        loaded.size() != (r.state == FileReport::State::Read ? list.size() : 0))
        __builtin_trap();
    if (r.state != FileReport::State::Read)
        return 0;
    for (int i = 0; i < list.size(); ++i)
        if (RecordImage::encode(list[i]) != RecordImage::encode(loaded[i]))
            __builtin_trap();

    // The lookups agree with the list they index.
    for (int i = 0; i < list.size(); ++i) {
        // Ids may repeat, so the lookup may return an earlier place than i, but not a later one.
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
