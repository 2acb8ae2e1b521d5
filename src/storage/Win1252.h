#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

// The Windows-1252 code page: its 256 codes as Unicode characters and back,
// and how those codes change case. Stored texts are read and written through
// StoredText, which keeps the characters the code page lacks as references.
namespace Win1252
{

QString toUnicode(QByteArrayView bytes);
// The Unicode character of one code.
char16_t toUnicode(unsigned char code);
// The code of one character; -1 when Windows-1252 has none for it.
int encode(char16_t u);
// Characters Windows-1252 cannot hold become '?'.
QByteArray fromUnicode(QStringView text);
// True when every character of the text survives fromUnicode unchanged.
bool canEncode(QStringView text);

// The upper-case mapping Windows applies to the 256 codes: a..z, the accented
// letters à..þ (not ÷), š, œ, ž and ÿ; everything else maps to itself.
const unsigned char* upperTable();
inline unsigned char upper(unsigned char c)
{
    return upperTable()[c];
}
QByteArray toUpper(QByteArrayView bytes);

// Name comparisons ignore case for the letters A to Z only; every other byte
// compares by its code.
inline unsigned char upperAZ(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? c - 32 : c;
}
bool equalsAZ(QByteArrayView a, QByteArrayView b);
int compareAZ(QByteArrayView a, QByteArrayView b);
QByteArray toUpperAZ(QByteArrayView bytes);
// True when `raw` folded A-Z equals `folded`, without building the folded copy.
bool equalsFoldedAZ(QByteArrayView folded, QByteArrayView raw);

} // namespace Win1252
