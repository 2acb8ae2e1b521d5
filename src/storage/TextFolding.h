#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// How searches compare characters. Without matchCase, case is folded: the
// 256 codes of Windows-1252 the way Windows upper-cases them (a..z, à..þ but
// not ÷, š, œ, ž, ÿ; nothing else, so µ and ß stay themselves), every other
// character to its Unicode upper case (ż to Ż, σ and ς to Σ). With
// ignoreAccents a letter is first taken without its accents (é to e, Ł to L,
// ő to o). Folding never changes a text's length in UTF-16 units, so a place
// found in a folded text is the same place in the text itself.
struct FoldOptions {
    bool matchCase = false;
    bool ignoreAccents = false;

    bool foldsNothing() const { return matchCase && !ignoreAccents; }
};

namespace TextFolding
{

char32_t fold(char32_t c, FoldOptions options);
QString fold(QStringView text, FoldOptions options);
// The same folding of the 256 codes, for texts held as Windows-1252 bytes:
// every byte folds to a byte.
const unsigned char* byteTable(FoldOptions options);

// Letters and digits, for whole-word matches.
bool isWordCharacter(char32_t c);

// Where a folded needle occurs in a text at or after `from` (positions in
// UTF-16 units of the text), -1 when nowhere; with wholeWords only where it
// is neither preceded nor followed by a letter or digit.
qsizetype find(QStringView foldedNeedle, QStringView text, qsizetype from, FoldOptions options,
               bool wholeWords = false);
// The same in a stored text (see StoredText), read and folded into room
// that is used again from one text to the next.
bool foundInStored(QStringView foldedNeedle, QByteArrayView stored, FoldOptions options,
                   bool wholeWords = false);

} // namespace TextFolding
