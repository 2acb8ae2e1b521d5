#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

// Reading comma-separated text as spreadsheets write it, and choosing how
// the bytes of such a file are to be read.

enum class TextEncoding { Auto, Utf8, Windows1252 };

// What `Auto` makes of a file: UTF-8 when it starts with the UTF-8 byte-order
// mark, or when its bytes are valid UTF-8 holding at least one non-ASCII
// character; Windows-1252 otherwise.
TextEncoding ChooseEncoding(QByteArrayView bytes);
// The text of the bytes in the given encoding (Auto chooses; `chosen` hears
// which). A byte-order mark is dropped; bytes that are not valid UTF-8 read
// as U+FFFD when UTF-8 is forced.
QString DecodeText(QByteArrayView bytes, TextEncoding encoding, TextEncoding* chosen = nullptr);
// "auto", "utf-8", "windows-1252"; nullopt-like Auto with ok=false for others.
TextEncoding EncodingFromName(const QString& name, bool* ok);

// Walks a text record by record. A record ends at a line break outside
// double quotes (LF or CR LF; a lone CR outside quotes is dropped). Within a
// record:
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
    explicit DelimitedReader(QStringView text, QChar separator = u',');

    // The next record's fields; false at the end of the text.
    bool next(QStringList& fields);
    // Skips one record (the header line).
    void skip();
    // The line (from 1) on which the last record read began.
    int recordLine() const { return m_recordLine; }
    // True when the text ended inside a quoted stretch: the last record ran
    // to the end of the text.
    bool endedInQuotes() const { return m_endedInQuotes; }
    qsizetype position() const { return m_pos; }
    qsizetype size() const { return m_text.size(); }
    bool atEnd() const { return m_pos >= m_text.size(); }

private:
    QStringView m_text;
    QChar m_separator;
    qsizetype m_pos = 0;
    int m_line = 1;
    int m_recordLine = 0;
    bool m_endedInQuotes = false;
};
