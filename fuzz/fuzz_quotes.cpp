#include "FuzzFile.h"
#include "storage/DatabaseFiles.h"

#include <cstring>
#include <unistd.h>

namespace
{

bool sameReport(const FileReport& a, const FileReport& b)
{
    return a.state == b.state && a.problems == b.problems && a.notes == b.notes &&
           a.records == b.records && a.tombstones == b.tombstones && a.fileSize == b.fileSize &&
           a.version == b.version;
}

bool sameRecords(const QuoteList& a, const QuoteList& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (RecordImage::encode(a[i]) != RecordImage::encode(b[i]) || a[i].Text != b[i].Text ||
            a[i].TextLength != b[i].TextLength)
            return false;
    return true;
}

} // namespace

// Whatever the bytes, the reader returns; what it read writes back and reads
// again to the same records. Read from a file in pieces of any size, one by
// one or all at once, the bytes give what they give in memory.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QuoteList list;
    const FileReport r = ParseQuotes(bytes, list);

    writeFuzzFile(QStringLiteral("Quotes.pbd"), bytes);
    SetReadChunkForTesting(size ? 1 + data[size / 2] % 600 : 0);
    QuoteList loaded;
    const FileReport l = LoadQuotes(fuzzDirectory(), loaded);
    // One by one, the records come in file order with their reserved bytes
    // as stored; read whole, a current file's records have those bytes
    // cleared, and one marked as written again for an earlier place goes
    // back there.
    QuoteList seen;
    bool marked = false;
    const FileReport o = ReadQuotesOneByOne(
        fuzzDirectory(), [&seen, &marked](const QuoteRecord& q, QByteArrayView text) {
            QuoteRecord c = q;
            marked = marked || (c.isLive() && std::memcmp(c.Reserved168.data(), "PBmv", 4) == 0);
            c.Text = text.toByteArray();
            seen.push_back(std::move(c));
        });
    if (o.version == QLatin1String("v2.1"))
        for (std::size_t i = 0; i < seen.size(); ++i)
            seen.edit(i).Reserved168.fill(0);
    else
        marked = false; // an older file's records are never moved
    if (!sameReport(r, l) || !sameReport(r, o))
        __builtin_trap();
    if (r.state != FileReport::State::Read)
        return 0;
    if (!sameRecords(list, loaded) || (!marked && !sameRecords(list, seen)))
        __builtin_trap();

    // Texts share their blocks: changing one leaves the others as they were,
    // and they outlive the list they came from.
    if (!loaded.empty()) {
        const QuoteList before = list;
        loaded.edit(0).Text.append("changed");
        loaded.lastAppended().Text = QByteArray("replaced");
        QuoteList kept(std::vector<QuoteRecord>(loaded.begin() + 1, loaded.end()));
        loaded = QuoteList();
        for (std::size_t i = 1; i + 1 < before.size(); ++i)
            if (kept[i - 1].Text != before[i].Text)
                __builtin_trap();
    }

    const QByteArray again = SerializeQuotes(list);
    QuoteList back;
    ParseQuotes(again, back);
    if (SerializeQuotes(back) != again)
        __builtin_trap();
    return 0;
}
