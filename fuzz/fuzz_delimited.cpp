#include "storage/DelimitedText.h"
#include "storage/QuoteExport.h"
#include "storage/Win1252.h"

#include <QList>
#include <QStringDecoder>
#include <QStringList>

namespace
{

using Records = QList<QStringList>;

Records readAll(QStringView text, QChar separator, bool* endedInQuotes = nullptr)
{
    DelimitedReader reader(text, separator);
    Records out;
    QStringList fields;
    int lastLine = 0;
    qsizetype lastPosition = 0;
    while (reader.next(fields)) {
        // Every record moves on, and starts on a later line than the one before.
        if (reader.position() <= lastPosition || reader.recordLine() <= lastLine ||
            reader.position() > reader.size())
            __builtin_trap();
        lastPosition = reader.position();
        lastLine = reader.recordLine();
        out << fields;
        if (endedInQuotes)
            *endedInQuotes = reader.endedInQuotes();
    }
    if (!reader.atEnd() || (text.isEmpty() && !out.isEmpty()))
        __builtin_trap();
    return out;
}

// A line break inside a field is always CR LF: no lone CR or LF survives.
void checkLineBreaks(const Records& records)
{
    for (const QStringList& fields : records)
        for (const QString& f : fields)
            for (qsizetype i = 0; i < f.size(); ++i) {
                const bool crAlone = f[i] == u'\r' && (i + 1 >= f.size() || f[i + 1] != u'\n');
                const bool lfAlone = f[i] == u'\n' && (i == 0 || f[i - 1] != u'\r');
                if (crAlone || lfAlone)
                    __builtin_trap();
            }
}

} // namespace

// The reader takes any text apart without crashing or looping; what it read,
// written back as the export writes fields (each followed by a separator, so
// an empty last field survives), reads again to the same records.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // The encoding chosen for the bytes is one the bytes decode in: UTF-8 is
    // only taken for bytes that are valid UTF-8 (or start with its mark).
    TextEncoding chosen = TextEncoding::Auto;
    const QString text = DecodeText(bytes, TextEncoding::Auto, &chosen);
    if (chosen != ChooseEncoding(bytes) || chosen == TextEncoding::Auto)
        __builtin_trap();
    if (chosen == TextEncoding::Utf8 && !bytes.startsWith("\xEF\xBB\xBF") && text.toUtf8() != bytes)
        __builtin_trap();
    if (chosen == TextEncoding::Windows1252 &&
        (Win1252::fromUnicode(text) != bytes || text.size() != bytes.size()))
        __builtin_trap();
    DecodeText(bytes, TextEncoding::Utf8);

    const Records records = readAll(text, u',');
    checkLineBreaks(records);

    QByteArray written;
    for (const QStringList& fields : records) {
        for (const QString& f : fields)
            written += QuoteExport::csvField(f) + ',';
        written += "\r\n";
    }
    bool endedInQuotes = false;
    // (A text that starts with U+FEFF keeps it: only files have byte-order marks.)
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString rewritten = utf8.decode(written);
    const Records again = readAll(rewritten, u',', &endedInQuotes);
    if (again != records || endedInQuotes)
        __builtin_trap();

    // Another separator, one the text may well hold, changes nothing of the above.
    if (!text.isEmpty()) {
        const QChar separator = text[text.size() / 2];
        if (separator != u'"' && separator != u'\n' && separator != u'\r')
            checkLineBreaks(readAll(text, separator));
    }
    return 0;
}
