/*
 * Brings characters to the form in which searches compare them, and finds an already folded needle
 * in a text folded the same way. foldOne holds the rules; buildUnitTable and bytes run it ahead of
 * time over UTF-16 units and code-page bytes, so that foldInPlace mostly looks units up. find and
 * foundInStored fold a copy of the text in a buffer kept per thread, then findFolded searches that
 * copy and judges word limits on the unfolded text. The needle must have been folded with the same
 * options beforehand, as neither function folds it.
 */
#include "TextFolding.h"

#include "StoredText.h"
#include "Win1252.h"

#include <QChar>

#include <array>
#include <memory>

namespace TextFolding
{
namespace
{

int width(char32_t c)
{
    return c > 0xFFFF ? 2 : 1;
}

int win1252Code(char32_t c)
{
    // The range check has to come before the cast, which keeps just the low 16 bits: U+10041 would
    // otherwise pass as 0x0041, the letter A.
    return c > 0xFFFF ? -1 : Win1252::encode(char16_t(c));
}

// Letters whose accent or stroke is not a separate mark in Unicode.
char32_t strokedBase(char32_t c)
{
    switch (c) {
    case 0x00D8:
        return 'O'; // Ø
    case 0x00F8:
        return 'o'; // ø
    case 0x0110:
        return 'D'; // Đ
    case 0x0111:
        return 'd'; // đ
    case 0x0126:
        return 'H'; // Ħ
    case 0x0127:
        return 'h'; // ħ
    case 0x0131:
        return 'i'; // ı
    case 0x013F:
        return 'L'; // Ŀ
    case 0x0140:
        return 'l'; // ŀ
    case 0x0141:
        return 'L'; // Ł
    case 0x0142:
        return 'l'; // ł
    case 0x0166:
        return 'T'; // Ŧ
    case 0x0167:
        return 't'; // ŧ
    case 0x0180:
        return 'b'; // ƀ
    case 0x01B5:
        return 'Z'; // Ƶ
    case 0x01B6:
        return 'z'; // ƶ
    default:
        return c;
    }
}

// The letter without its accents: the first character of its canonical
// decomposition when the rest are combining marks, repeated for letters
// with several accents.
char32_t withoutAccents(char32_t c)
{
    if (const char32_t base = strokedBase(c); base != c)
        return base;
    // Each round takes off one layer: ế becomes ê, then e, which has no decomposition and ends the
    // loop. Compatibility forms are not canonical and stay whole, so the ligature ﬁ is not opened.
    for (int depth = 0; depth < 4 && QChar::decompositionTag(c) == QChar::Canonical; ++depth) {
        const QString parts = QChar::decomposition(c);
        const QList<uint> points = parts.toUcs4();
        // A character that decomposes to one other character has no mark to take off and is left
        // as it is.
        if (points.size() < 2)
            break;
        for (qsizetype i = 1; i < points.size(); ++i)
            if (QChar::category(points[i]) != QChar::Mark_NonSpacing)
                return c;
        c = points[0];
    }
    return c;
}

char32_t upper(char32_t c)
{
    // Code-page characters take their upper case from Win1252 alone; QChar::toUpper would turn µ
    // into a Greek capital.
    if (const int code = win1252Code(c); code >= 0)
        return Win1252::toUnicode(Win1252::upper(static_cast<unsigned char>(code)));
    c = QChar::toUpper(c);
    // The upper case of a character outside the code page can lie inside it, as S does for ſ; it
    // then follows the code page's rule as well.
    if (const int code = win1252Code(c); code >= 0)
        return Win1252::toUnicode(Win1252::upper(static_cast<unsigned char>(code)));
    return c;
}

char32_t foldOne(char32_t c, FoldOptions options)
{
    const char32_t original = c;
    if (options.ignoreAccents)
        c = withoutAccents(c);
    if (!options.matchCase)
        c = upper(c);
    // A result of another width is given up for the original, because foldInPlace writes over the
    // text and findFolded uses one position for both texts.
    return width(c) == width(original) ? c : original;
}

int optionsIndex(FoldOptions o)
{
    // The cases in unitTable and the loop over k in bytes rely on these same two bits, so the
    // three must change together.
    return (o.matchCase ? 1 : 0) | (o.ignoreAccents ? 2 : 0);
}

using UnitTable = std::array<char16_t, 65536>;

std::unique_ptr<UnitTable> buildUnitTable(FoldOptions options)
{
    auto t = std::make_unique<UnitTable>();
    // Surrogates stand for themselves, so an unpaired one passes through unchanged. The cast loses
    // nothing, as foldOne keeps a one-unit character to one unit.
    for (char32_t u = 0; u < 65536; ++u)
        (*t)[u] = QChar::isSurrogate(u) ? char16_t(u) : char16_t(foldOne(u, options));
    return t;
}

// Built the first time a search asks for its options.
const UnitTable& unitTable(FoldOptions options)
{
    // Each case has its own static, so a table of 128 KB is built just for options in use, and
    // once even when several threads ask together.
    switch (optionsIndex(options)) {
    case 0: {
        static const auto t = buildUnitTable({false, false});
        return *t;
    }
    case 1: {
        static const auto t = buildUnitTable({true, false});
        return *t;
    }
    case 2: {
        static const auto t = buildUnitTable({false, true});
        return *t;
    }
    default: {
        static const auto t = buildUnitTable({true, true});
        return *t;
    }
    }
}

using ByteTable = std::array<unsigned char, 256>;

const ByteTable& bytes(FoldOptions options)
{
    static const std::array<ByteTable, 4> tables = [] {
        std::array<ByteTable, 4> all{};
        for (int k = 0; k < 4; ++k) {
            const FoldOptions o{(k & 1) != 0, (k & 2) != 0};
            for (int b = 0; b < 256; ++b) {
                const int code =
                    win1252Code(foldOne(Win1252::toUnicode(static_cast<unsigned char>(b)), o));
                // A byte whose folded character has no code keeps its own value.
                all[std::size_t(k)][std::size_t(b)] =
                    static_cast<unsigned char>(code >= 0 ? code : b);
            }
        }
        return all;
    }();
    return tables[std::size_t(optionsIndex(options))];
}

// Needs `at` to be at least 1. A surrogate pair is read as one character, so a letter above U+FFFF
// still counts as a letter at a word limit.
char32_t codePointBefore(QStringView text, qsizetype at)
{
    const QChar c = text[at - 1];
    if (c.isLowSurrogate() && at >= 2 && text[at - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[at - 2], c);
    return c.unicode();
}

char32_t codePointAt(QStringView text, qsizetype at)
{
    const QChar c = text[at];
    if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[at + 1]);
    return c.unicode();
}

} // namespace

char32_t fold(char32_t c, FoldOptions options)
{
    if (options.foldsNothing())
        return c;
    return c <= 0xFFFF && !QChar::isSurrogate(c) ? unitTable(options)[c] : foldOne(c, options);
}

namespace
{

void foldInPlace(QString& out, FoldOptions options)
{
    if (options.foldsNothing())
        return;
    const UnitTable& t = unitTable(options);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < out.size(); ++i) {
        // A pair is folded as one character, U+10428 to U+10400 for example; its halves looked up
        // singly would stay as they are. The extra step of i passes over the low half.
        if (QChar::isHighSurrogate(d[i]) && i + 1 < out.size() && QChar::isLowSurrogate(d[i + 1])) {
            const char32_t c = foldOne(QChar::surrogateToUcs4(d[i], d[i + 1]), options);
            if (c > 0xFFFF) {
                d[i] = QChar::highSurrogate(c);
                d[i + 1] = QChar::lowSurrogate(c);
            }
            ++i;
        } else {
            d[i] = t[d[i]];
        }
    }
}

// Where the folded needle stands in `folded` (the folded form of `text`),
// with whole words judged on `text`.
qsizetype findFolded(QStringView foldedNeedle, QStringView folded, QStringView text, qsizetype from,
                     bool wholeWords)
{
    const qsizetype m = foldedNeedle.size();
    // The search resumes one unit after a refused match, so overlapping ones are tried too. With
    // whole words, "cat" in "concat cat" is found at 3, refused for the n before it, and accepted
    // at 7.
    for (qsizetype at = folded.indexOf(foldedNeedle, from); at >= 0;
         at = folded.indexOf(foldedNeedle, at + 1)) {
        if (!wholeWords)
            return at;
        const bool startsWord = at == 0 || !isWordCharacter(codePointBefore(text, at));
        const bool endsWord = at + m >= text.size() || !isWordCharacter(codePointAt(text, at + m));
        if (startsWord && endsWord)
            return at;
    }
    return -1;
}

} // namespace

QString fold(QStringView text, FoldOptions options)
{
    QString out = text.toString();
    foldInPlace(out, options);
    return out;
}

const unsigned char* byteTable(FoldOptions options)
{
    // The pointer leads into a static table and stays good while the program runs, so FoldedSearch
    // can keep it.
    return bytes(options).data();
}

bool isWordCharacter(char32_t c)
{
    // An apostrophe is neither, so "don" counts as a whole word in "don't".
    return QChar::isLetterOrNumber(c);
}

qsizetype find(QStringView foldedNeedle, QStringView text, qsizetype from, FoldOptions options,
               bool wholeWords)
{
    // An empty needle is found nowhere here, while FoldedSearch answers it as a match before
    // calling. A negative `from` is refused because indexOf would count it from the end.
    if (foldedNeedle.isEmpty() || from < 0)
        return -1;
    thread_local QString folded;
    // Emptying and appending copies the units into room already held. The whole text is folded on
    // each call, however far in `from` lies.
    folded.resize(0);
    folded.append(text);
    foldInPlace(folded, options);
    return findFolded(foldedNeedle, folded, text, from, wholeWords);
}

bool foundInStored(QStringView foldedNeedle, QByteArrayView stored, FoldOptions options,
                   bool wholeWords)
{
    if (foldedNeedle.isEmpty())
        return false;
    // Both forms are needed at once: the folded one is searched, the other shows the characters
    // around a match.
    thread_local QString text, folded;
    StoredText::decodeInto(stored, text);
    folded.resize(0);
    folded.append(text);
    foldInPlace(folded, options);
    return findFolded(foldedNeedle, folded, text, 0, wholeWords) >= 0;
}

} // namespace TextFolding
