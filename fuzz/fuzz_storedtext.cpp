#include "storage/StoredText.h"
#include "storage/TextFolding.h"
#include "storage/TextSearch.h"

#include <QString>

namespace
{

[[noreturn]] void fail()
{
    __builtin_trap();
}

int sign(int v)
{
    return (v > 0) - (v < 0);
}

// Any text comes back from its stored form exactly; the stored form holds no
// zero byte; every cut of it ends between characters.
void checkText(const QString& text)
{
    const QByteArray stored = StoredText::encode(text);
    if (StoredText::decode(stored) != text || stored.contains('\0'))
        fail();
    if (StoredText::storedSize(text) != stored.size())
        fail();
    QString before;
    // Every limit of a short text, some seventy of a long one.
    const qsizetype step = std::max<qsizetype>(1, stored.size() / 64);
    for (qsizetype limit = 0; limit <= stored.size() + 1; limit += (limit < 12 ? 1 : step)) {
        const qsizetype cut = StoredText::cutPoint(stored, limit);
        if (cut > limit || cut < 0 || cut > stored.size() ||
            (limit >= stored.size() && cut != stored.size()))
            fail();
        const QString part = StoredText::decode(QByteArrayView(stored).first(cut));
        if (!text.startsWith(part) || part.size() < before.size())
            fail();
        if (StoredText::encodeCut(text, limit) != QByteArrayView(stored).first(cut))
            fail();
        before = part;
    }
}

// The order of stored texts is the order of their characters, and the
// sort heads never contradict it.
void checkOrder(const QString& a, const QString& b)
{
    const QByteArray sa = StoredText::encode(a), sb = StoredText::encode(b);
    const int bytes = sign(StoredText::compareAZ(sa, sb));
    if (bytes != sign(StoredText::compareAZ(QStringView(a), QStringView(b))))
        fail();
    if (bytes != -sign(StoredText::compareAZ(sb, sa)))
        fail();
    const auto ha = StoredText::sortHead(sa), hb = StoredText::sortHead(sb);
    if (ha != StoredText::sortHead(QStringView(a)))
        fail();
    if (ha != hb && (ha < hb ? -1 : 1) != bytes)
        fail();
}

// A search finds in the stored form what it finds in the text, and folding
// keeps every length.
void checkSearch(const QString& needle, const QString& text, FoldOptions options)
{
    if (TextFolding::fold(text, options).size() != text.size())
        fail();
    const FoldedSearch search(needle, options);
    const bool found = search.indexIn(text) >= 0;
    if (search.containedIn(StoredText::encode(text)) != found)
        fail();
}

} // namespace

// The input read twice: as stored bytes (any bytes a file may hold) and as
// UTF-16 units (any text a user may type, unpaired surrogates included).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString read = StoredText::decode(bytes);
    checkText(read);
    // Read, stored and read again, the text stays what it was read as.
    if (StoredText::decode(StoredText::encode(read)) != read)
        fail();

    const QString typed(reinterpret_cast<const QChar*>(data), qsizetype(size / 2));
    checkText(typed);

    const qsizetype half = typed.size() / 2;
    const QString a = typed.first(half), b = typed.sliced(half);
    checkOrder(a, b);
    checkOrder(read, typed);
    const FoldOptions options{size > 0 && (data[0] & 1), size > 0 && (data[0] & 2)};
    checkSearch(a.first(std::min<qsizetype>(a.size(), 4)), b, options);
    checkSearch(read.first(std::min<qsizetype>(read.size(), 3)), typed, options);
    return 0;
}
