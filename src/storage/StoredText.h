#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>

// How a text is held in the database files. Every character Windows-1252
// has is stored as its one byte, exactly as a file written by any reader of
// the format holds it. Every other character (Greek, Cyrillic, Polish
// letters, Chinese, emoji ...) is stored as a numeric character reference,
// `&#` its decimal code point `;` (Ł as `&#321;`, 😀 as `&#128512;`), which
// other readers of the files show as written. The zero character, which ends
// a text in the quotes file, is stored as `&#0;`.
//
// Only those references are read back as characters: `&#169;` names a
// character the code page has and stays the six characters it is. An `&`
// typed in front of what would read as a reference is itself stored as
// `&#38;`, so "&#321;" typed is stored as "&#38;#321;" and every text
// comes back exactly as it went in.
namespace StoredText
{

QString decode(QByteArrayView stored);
// The same into `out`, whose room is used again.
void decodeInto(QByteArrayView stored, QString& out);
QByteArray encode(QStringView text);

// True when the stored bytes hold at least one reference; a text without
// one is its Windows-1252 bytes as they stand.
bool hasReference(QByteArrayView stored);

// The length of the reference beginning at `at` (1 to 10 bytes), or 0 when
// none begins there; `value` is then the code point it stands for.
int referenceAt(QByteArrayView stored, qsizetype at, char32_t* value = nullptr);

// The longest beginning of the stored bytes of at most `limit` bytes that
// does not end inside a reference.
qsizetype cutPoint(QByteArrayView stored, qsizetype limit);
inline QByteArrayView cut(QByteArrayView stored, qsizetype limit)
{
    return stored.first(cutPoint(stored, limit));
}
// How many bytes the first `count` characters of the stored text take.
qsizetype sizeOfCharacters(QByteArrayView stored, qsizetype count);
// The stored form of the text, cut to fit `limit` bytes.
QByteArray encodeCut(QStringView text, qsizetype limit);
// How many bytes the text takes once stored.
qsizetype storedSize(QStringView text);

// The order names and texts are sorted in: the letters a to z as A to Z,
// every other character of the code page by its code, and after those
// every other character by its code point.
int compareAZ(QByteArrayView a, QByteArrayView b);
int compareAZ(QStringView a, QStringView b);
// The weight of one character in that order.
char32_t sortWeight(char32_t c);
// A text's first sixteen weights as sixteen bytes in two numbers, for
// sorting many texts: two texts whose heads differ compare as their heads
// do. A shorter text is padded with zero; from the first weight of 255 or
// more on, every byte is 255.
using SortHead = std::array<quint64, 2>;
SortHead sortHead(QByteArrayView stored);
SortHead sortHead(QStringView text);

} // namespace StoredText
