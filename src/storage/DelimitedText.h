#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QList>
#include <QString>

class QIODevice;

// Reading comma-separated text as spreadsheets write it, and choosing how
// the bytes of such a file are to be read.

enum class TextEncoding { Auto, Utf8, Windows1252 };

// What `Auto` makes of a file: UTF-8 when it starts with the UTF-8 byte-order
// mark, or when its bytes are valid UTF-8 holding at least one non-ASCII
// character; Windows-1252 otherwise.
TextEncoding ChooseEncoding(QByteArrayView bytes);
// The text of a field's bytes in the given encoding (Utf8 or Windows1252).
// Bytes that are not valid UTF-8 read as U+FFFD.
QString DecodeField(QByteArrayView bytes, TextEncoding encoding);
// The same into `out`, whose room is used again.
void DecodeFieldInto(QByteArrayView bytes, TextEncoding encoding, QString& out);
// The bytes a field is stored as (see StoredText), cut to at most `width`
// bytes, never inside a character's reference: what StoredText::encodeCut
// makes of the field's text. Written into `out`, whose room is used again.
void FieldToStored(QByteArrayView field, TextEncoding encoding, qsizetype width, QByteArray& out);
// "auto", "utf-8", "windows-1252"; nullopt-like Auto with ok=false for others.
TextEncoding EncodingFromName(const QString& name, bool* ok);

// Walks bytes record by record. The special characters are all ASCII, so
// the bytes may be UTF-8 or Windows-1252 alike: the fields are handed out as
// the file holds them, to be decoded by the caller. A record ends at a line
// break outside double quotes (LF or CR LF; a lone CR outside quotes is
// dropped). Within a record:
// - outside quotes, a double quote starts a quoted stretch and is dropped;
//   the separator ends a field (an empty one too);
// - inside quotes, two double quotes stand for one double-quote character,
//   a single one ends the stretch; the separator and line breaks belong to
//   the field, each line break stored as CR LF - but only for a stretch
//   that opens the field: one opened after its first character (5" tall)
//   ends with its line, so a stray quote cannot swallow the lines after it;
// - the last field is kept only when it is not empty, so a record ending in
//   the separator has no empty last field and an empty line has no fields.
// No trimming is done.
class DelimitedReader
{
public:
    // `firstLine` is the number of the line the bytes start on.
    // The reader keeps a view of the bytes: they must outlive it.
    explicit DelimitedReader(QByteArrayView bytes = {}, char separator = ',', int firstLine = 1);

    // The next record's fields; false at the end of the bytes.
    bool next(QByteArrayList& fields);
    // Skips one record (the header line).
    void skip();
    // The line (from 1) on which the last record read began, and the one
    // the next record begins on.
    int recordLine() const { return m_recordLine; }
    int line() const { return m_line; }
    // Where the last record read began.
    qsizetype recordStart() const { return m_recordStart; }
    // True when the bytes ended inside a quoted stretch: the last record ran
    // to the end of the bytes.
    bool endedInQuotes() const { return m_endedInQuotes; }
    qsizetype position() const { return m_pos; }
    qsizetype size() const { return m_bytes.size(); }
    bool atEnd() const { return m_pos >= m_bytes.size(); }

private:
    QByteArrayView m_bytes;
    char m_separator;
    qsizetype m_pos = 0;
    qsizetype m_recordStart = 0;
    int m_line = 1;
    int m_recordLine = 0;
    bool m_endedInQuotes = false;
};

// Reads the records of a delimited file a piece at a time, so that neither
// the file nor its text is ever held whole, and settles its encoding on the
// way. With `Auto` the bytes read so far decide: while they are all ASCII
// either encoding reads them alike; the first non-ASCII byte settles it,
// UTF-8 while the bytes stay valid UTF-8. When bytes that are not UTF-8
// follow text already read as UTF-8, the whole file is Windows-1252 after
// all: next() says so (WrongEncoding) from then on, and the caller reads the
// file again.
class DelimitedFileReader
{
public:
    static constexpr qsizetype PieceBytes = qsizetype(1) << 20;

    // The file is read `pieceBytes` at a time.
    DelimitedFileReader(QIODevice& device, TextEncoding encoding, char separator = ',',
                        qsizetype pieceBytes = PieceBytes);

    enum class Step { Record, End, Failed, WrongEncoding };
    Step next(QByteArrayList& fields);

    // The encoding of the fields read so far (Windows-1252 while they are
    // all ASCII), and after the end that of the file.
    TextEncoding encoding() const;
    int recordLine() const { return m_reader.recordLine(); }
    bool endedInQuotes() const { return m_reader.endedInQuotes(); }
    // How many bytes of the file lie before the end of the last record read,
    // and the size of the file (0 when it has none).
    qint64 position() const { return m_offset + m_reader.position(); }
    qint64 size() const { return m_size; }
    // Why the file could not be read, after Failed.
    QString error() const { return m_error; }

private:
    enum class Choice { Ascii, Utf8SoFar, Settled };
    bool refill(qsizetype keepFrom, int line);
    bool settleEncoding(QByteArrayView fresh, bool atFileStart);

    QIODevice& m_device;
    char m_separator;
    qsizetype m_pieceBytes;
    TextEncoding m_encoding; // as given, or as settled
    Choice m_choice;
    bool m_wrongEncoding = false;
    bool m_stopped = false; // by a read error or the wrong encoding
    QByteArray m_buffer;
    qsizetype m_have = 0;      // bytes of m_buffer read from the file
    qsizetype m_windowEnd = 0; // the reader's bytes: up to just after a line break
    qint64 m_offset = 0;       // the file position of m_buffer[0]
    qint64 m_size = 0;
    bool m_atFileEnd = false;
    bool m_started = false;
    QString m_error;
    DelimitedReader m_reader;
};

// What the import window shows of a file before it is imported: the first
// `count` records after the header, as the file holds them, and the encoding
// `Auto` takes for the whole file. The file is read through a piece at a
// time; false (and `error`) when it cannot be read.
struct DelimitedPreview {
    QByteArrayList header; // the first line, which the import does not read as data
    QList<QByteArrayList> records;
    TextEncoding encoding = TextEncoding::Windows1252;
};
bool ReadDelimitedPreview(QIODevice& device, int count, DelimitedPreview& preview, QString* error);
