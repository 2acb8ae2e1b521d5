#include "storage/DatabaseFiles.h"

// Whatever the bytes, the reader returns; what it read writes back and reads
// again to the same records.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuoteList list;
    const FileReport r =
        ParseQuotes(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), list);
    if (r.state != FileReport::State::Read)
        return 0;
    const QByteArray again = SerializeQuotes(list);
    QuoteList back;
    ParseQuotes(again, back);
    if (SerializeQuotes(back) != again)
        __builtin_trap();
    return 0;
}
