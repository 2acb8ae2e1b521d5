#include "storage/DelimitedText.h"
#include "storage/QuoteExport.h"
#include "storage/StoredText.h"
#include "storage/Win1252.h"

#include <QBuffer>
#include <QList>
#include <QStringList>

namespace
{

using Records = QList<QByteArrayList>;

Records readAll(QByteArrayView bytes, char separator, bool* endedInQuotes = nullptr,
                QList<int>* lines = nullptr)
{
    DelimitedReader reader(bytes, separator);
    Records out;
    QByteArrayList fields;
    int lastLine = 0;
    qsizetype lastPosition = 0;
    while (reader.next(fields)) {
        // Every record moves on, and starts on a later line than the one before.
        if (reader.position() <= lastPosition || reader.recordLine() <= lastLine ||
            reader.position() > reader.size() || reader.recordStart() != lastPosition)
            __builtin_trap();
        lastPosition = reader.position();
        lastLine = reader.recordLine();
        out << fields;
        if (lines)
            *lines << reader.recordLine();
        if (endedInQuotes)
            *endedInQuotes = reader.endedInQuotes();
    }
    if (!reader.atEnd() || (bytes.isEmpty() && !out.isEmpty()))
        __builtin_trap();
    return out;
}

// A line break inside a field is always CR LF: no lone CR or LF survives.
void checkLineBreaks(const Records& records)
{
    for (const QByteArrayList& fields : records)
        for (const QByteArray& f : fields)
            for (qsizetype i = 0; i < f.size(); ++i) {
                const bool crAlone = f[i] == '\r' && (i + 1 >= f.size() || f[i + 1] != '\n');
                const bool lfAlone = f[i] == '\n' && (i == 0 || f[i - 1] != '\r');
                if (crAlone || lfAlone)
                    __builtin_trap();
            }
}

// Read a piece at a time, the file gives the records and lines it gives read
// whole, and settles on the encoding chosen for all of it - or, having read
// text as UTF-8 that the whole file is not, says the file must be read again.
void checkPieces(QByteArrayView bytes, const Records& whole, const QList<int>& wholeLines,
                 qsizetype pieceBytes)
{
    QBuffer device;
    device.setData(bytes.data(), bytes.size());
    device.open(QIODevice::ReadOnly);
    DelimitedFileReader reader(device, TextEncoding::Auto, ',', pieceBytes);
    Records records;
    QList<int> lines;
    QByteArrayList fields;
    DelimitedFileReader::Step step;
    while ((step = reader.next(fields)) == DelimitedFileReader::Step::Record) {
        records << fields;
        lines << reader.recordLine();
        if (reader.position() > bytes.size())
            __builtin_trap();
    }
    const TextEncoding chosen = ChooseEncoding(bytes);
    if (step == DelimitedFileReader::Step::WrongEncoding) {
        if (chosen != TextEncoding::Windows1252 || records.size() > whole.size())
            __builtin_trap();
        return;
    }
    if (step != DelimitedFileReader::Step::End || records != whole || lines != wholeLines ||
        reader.encoding() != chosen || reader.position() != bytes.size())
        __builtin_trap();
}

// A field goes straight to the bytes its decoded text is stored as.
void checkStoredBytes(QByteArrayView field, TextEncoding encoding, qsizetype width)
{
    const QByteArray expected = StoredText::encodeCut(DecodeField(field, encoding), width);
    QByteArray out;
    FieldToStored(field, encoding, width, out);
    if (out != expected)
        __builtin_trap();
}

} // namespace

// The reader takes any bytes apart without crashing or looping; what it
// read, written back as the export writes fields (each followed by a
// separator, so an empty last field survives), reads again to the same
// records; reading in pieces changes nothing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    QList<int> lines;
    const Records records = readAll(bytes, ',', nullptr, &lines);
    checkLineBreaks(records);
    checkPieces(bytes, records, lines, size > 0 ? 1 + data[0] % 17 : 1);

    // Written back through Windows-1252, which every byte round-trips.
    QByteArray written;
    for (const QByteArrayList& fields : records) {
        for (const QByteArray& f : fields)
            written += QuoteExport::csvField(DecodeField(f, TextEncoding::Windows1252)) + ',';
        written += "\r\n";
    }
    bool endedInQuotes = false;
    Records again = readAll(written, ',', &endedInQuotes);
    for (QByteArrayList& fields : again)
        for (QByteArray& f : fields)
            f = Win1252::fromUnicode(DecodeField(f, TextEncoding::Utf8));
    if (again != records || endedInQuotes)
        __builtin_trap();

    const qsizetype width = size > 1 ? data[1] % 64 : 8;
    checkStoredBytes(bytes, TextEncoding::Utf8, width);
    checkStoredBytes(bytes, TextEncoding::Windows1252, width);
    checkStoredBytes(bytes, TextEncoding::Utf8, bytes.size());

    // Another separator, one the bytes may well hold, changes nothing of the above.
    if (!bytes.isEmpty()) {
        const char separator = bytes[bytes.size() / 2];
        if (separator != '"' && separator != '\n' && separator != '\r')
            checkLineBreaks(readAll(bytes, separator));
    }
    return 0;
}
