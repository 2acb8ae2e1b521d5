// Writes the seed corpora of the fuzz targets (fuzz/seeds/<target>/) from the
// program's own writers, with a few damaged files beside them:
//   build-fuzz/pithbook-fuzz-seeds fuzz/seeds
#include "../tests/storage/FileBytes.h"
#include "ImportInput.h"
#include "storage/QuoteExport.h"
#include "storage/StoredText.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace
{

// Set once in main before the first call of seed(), which builds every path from it.
QString g_root;

// Puts the bytes into target/name below g_root, replacing a file of that name. A failed open or a
// short write ends the program with status 1, so a build step does not go on with half a corpus.
void seed(const char* target, const char* name, const QByteArray& bytes)
{
    const QString dir = g_root + QLatin1Char('/') + QLatin1String(target);
    QDir().mkpath(dir);
    QFile f(dir + QLatin1Char('/') + QLatin1String(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s/%s\n", target, name);
        std::exit(1);
    }
}

// Pithbook(0) { Folder 1(101) { Poems(103) { Odd, "named"(104) } }, Café(102) }
// with three authors and five quotations, one deleted, one long, one filed twice.
void sampleDatabase(Database& db)
{
    // Has to come first: folder 101, looked up next, is part of this tree. The calls after it take
    // ids in order, 102, then 103 for Poems and 104 for the folder inside it. The quotations below
    // name 102 and 104 as plain numbers, so swapping the calls would file them elsewhere.
    db.buildDefaultTree();
    FolderNode* folder1 = db.FindFolderNode(101);
    db.AddFolderNode(db.folders.firstNode(), "Caf\xE9");
    const std::int32_t poems = db.AddFolderNode(folder1, "Poems");
    db.AddFolderNode(db.FindFolderNode(poems), "Odd, \"named\"");
    db.folders.edit(folder1).IconIndex = 3;
    db.authors.append(authorWith(100, "Hugo", "Victor"));
    db.authors.append(authorWith(101, "Plato"));
    AuthorRecord a = authorWith(102, "\xC9luard", "Paul");
    a.BirthDate = 3000;
    a.Email.assign("paul@example.org");
    a.HomePage.assign("https://example.org/");
    db.authors.append(a);
    QuoteRecord q = quoteWith("To love is to act.", 100, 101);
    // The second folder slot: this quotation is in 101 and in Poems at once.
    q.FolderIds[1] = poems;
    q.Rating = 80;
    q.Favorite = 1;
    q.Source.assign("Les Mis\xE9rables");
    q.QuoteYear = 1862;
    db.quotes.push_back(q);
    q = quoteWith("Wonder is the beginning of wisdom.", 101, 102);
    // A year below zero, beside the 1862 above, so that both signs reach the writers.
    q.QuoteYear = -380;
    q.FontName.assign("Serif");
    q.FontSize = 12;
    q.Italic = 1;
    db.quotes.push_back(q);
    db.quotes.push_back(quoteWith("Gone, \"quoted\"", 101, 101));
    db.quotes.lastAppended().Deleted = 1;
    db.quotes.push_back(quoteWith("Line one\r\nLine two, \"said\" \xE9t\xE9", 102, 104));
    // 5 bytes times 300 make 1500, more than the 700 that fileSeeds chops off for cut-in-text, so
    // that cut falls inside this text. It has to stay the last quotation for that.
    db.quotes.push_back(quoteWith(QByteArray("Long ").repeated(300), 100, poems));
    // Runs after the last append, so that the deleted record too gets the length of its own text.
    for (std::size_t i = 0; i < db.quotes.size(); ++i)
        db.quotes.edit(i).TextLength = std::int32_t(db.quotes[i].Text.size());
}

void fileSeeds(const Database& db)
{
    const QByteArray quotes = SerializeQuotes(db.quotes);
    seed("quotes", "sample", quotes);
    seed("quotes", "empty", SerializeQuotes({}));
    seed("quotes", "v20",
         QByteArray(FileHeaders::Quotes20) + quoteEntry(quoteWith("old"), 272) +
             quoteEntry(quoteWith("older", 101, 102), 272));
    seed("quotes", "cut-in-text", quotes.chopped(700));
    // "Wonder" opens the second quotation's text, so a cut 100 bytes before it ends the data
    // inside the record ahead of that text. If the sample text is reworded, indexOf gives -1,
    // left() gets -101 and the seed comes out empty.
    seed("quotes", "cut-in-record", quotes.left(quotes.indexOf("Wonder") - 100));
    // A text length of -5 with a whole entry behind it: the reader meets the bad length while
    // there is still data to go on with.
    seed("quotes", "bad-length",
         QByteArray(FileHeaders::Quotes21) + RecordImage::encode(quoteWith("")) + int32Bytes(-5) +
             quoteEntry(quoteWith("next")));
    // The replacement header is 30 bytes long, the same number mid() skips, so whatever follows
    // keeps its offset and only the header differs.
    seed("quotes", "foreign", QByteArray("Ovix - Pithbook v9.9 - Quotes ") + quotes.mid(30, 600));

    const QByteArray authors = SerializeAuthors(db.authors);
    seed("authors", "sample", authors);
    seed("authors", "empty", SerializeAuthors({}));
    seed("authors", "cut", authors.chopped(300));
    QByteArray twice = authors;
    // The slice starts behind the header, so that record bytes follow record bytes.
    twice += authors.mid(qsizetype(qstrlen(FileHeaders::Authors)), 728); // the first id again
    seed("authors", "same-id-twice", twice);

    const QByteArray folders = SerializeFolders(db.folders);
    seed("folders", "sample", folders);
    seed("folders", "cut", folders.chopped(50));
    // The last argument is the level: it goes from 1 straight to 5, back to 1, and then id 101
    // comes a second time at level 2.
    seed("folders", "level-jump",
         foldersFile({folderRecord(0, "Pithbook", 0), folderRecord(101, "A", 1),
                      folderRecord(102, "Deep", 5), folderRecord(103, "Back", 1),
                      folderRecord(101, "Same id", 2)}));
    // The first record stands at level 3 with nothing above it, and the level then falls to 0.
    seed("folders", "no-root", foldersFile({folderRecord(7, "Top", 3), folderRecord(8, "B", 0)}));

    int n = 0;
    for (const FolderNode* node : db.folders.preOrder()) {
        const QByteArray record = SaveFolderNode(*node);
        seed("foldernode", QByteArray("node-" + QByteArray::number(n++)).constData(), record);
        // n has already been raised, so 2 means the second node in pre-order, Folder 1, is the one
        // also written with its end missing.
        if (n == 2)
            seed("foldernode", "cut", record.chopped(40));
    }
    seed("foldernode", "header-only", QByteArray(FileHeaders::FolderNode));
}

QByteArray exportCsv(const Database& db, bool bom)
{
    QByteArray csv;
    // The writer hands over its output in pieces; the callback collects them and reports success
    // each time.
    QuoteExport::writeCsv(db, -1, bom, [&csv](const QByteArray& b) {
        csv += b;
        return true;
    });
    return csv;
}

void textSeeds(const Database& db)
{
    using namespace ImportField;
    const QByteArray exported = exportCsv(db, false);
    const QByteArray exportedBom = exportCsv(db, true);
    // Each row holds its own trap: a comma inside quotes, doubled quotes, empty fields, a blank
    // line, a line break inside a quoted field, and a bare quote in 5" tall. Years come as 1900,
    // 380 BC, -5 and ad 12, dates in two notations, and line ends are mixed.
    const QByteArray handMade =
        "Author,Text,Folder,Year,Born\n"
        "\"Smith, John\",Hello,Wisdom,1900,1850-02-03\n"
        "Plato,\"He said \"\"know\"\", then left\",Poems,380 BC,\n"
        "a,,b,\n"
        "\n"
        "\"Multi\r\nline\",\"x\"\"y\",Folder 1/New/Deeper | Caf\xE9,-5,12/10/1900\r\n"
        "Unknown,5\" tall,,ad 12,\r\n";
    const QByteArray unterminated = "Text,Author\nfine,Hugo\n\"never closed,Hugo\nmore,lines\n";
    // The literal is split after \x93 because a hex escape takes every hex digit that follows, and
    // the C of Curly is one.
    const QByteArray cp1252 = "Text;Author\n\x93"
                              "Curly\x94 \x80 and \xE9t\xE9;\xC9luard, Paul\n";

    seed("delimited", "export", exported);
    seed("delimited", "export-bom", exportedBom);
    seed("delimited", "hand-made", handMade);
    seed("delimited", "unterminated", unterminated);
    seed("delimited", "cp1252", cp1252);
    // Valid accented letters first, then an overlong form, an encoded surrogate and a value above
    // U+10FFFF, none of which UTF-8 allows.
    seed("delimited", "bad-utf8",
         "Text\n\xC3\xA9t\xC3\xA9 \xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80\n");

    // The export's columns: Quotation, Author, Folder, Source, Year.
    const auto exportMap = ImportInput::header(0, {Text, Author, Folder, Source, Year});
    seed("import", "export", exportMap + exported);
    seed("import", "export-bom-skip-duplicates",
         ImportInput::header(1, {Text, Author, Folder, Source, Year}) + exportedBom);
    seed("import", "hand-made",
         ImportInput::header(4, {Author, Text, Folder, Year, BirthDate}) + handMade);
    // Eight fields for the five columns of handMade: the last three have no column to read from.
    seed("import", "names-apart",
         ImportInput::header(
             0, {Surname, Text, Folder, Unused, DeathDate, FirstName, Email, HomePage}) +
             handMade);
    seed("import", "unterminated", ImportInput::header(0, {Text, Author}) + unterminated);
    seed("import", "cancelled", ImportInput::header(2, {Text, Surname}) + handMade);
    seed("import", "root-target", ImportInput::header(8, {Text}) + handMade);
    seed("import", "cp1252", ImportInput::header(0, {Text, Author}) + cp1252);

    // Search: two option bytes, then NUL-separated pieces (see fuzz_search.cpp).
    const auto search = [](uint8_t flags, uint8_t folder, std::initializer_list<QByteArray> parts) {
        // Parts are joined without a trailing NUL, so callers add one before the authors. With
        // "courage" and an empty surname the pieces split into "courage", "", "Smith" and so on.
        QByteArray s;
        s += char(flags);
        s += char(folder);
        s += QByteArrayList(parts).join('\0');
        return s;
    };
    // Five authors, the empty piece that ends them, then quotations. In "\x01\x03\x04\x05" the
    // author is 1 and the folder bytes pick 200, 201 and 202 from the table in fuzz_search.cpp;
    // 0x81 is author 1 with the deleted flag. No lead byte may be 0, as NUL separates pieces.
    const QByteArray authorsAndQuotes = QByteArrayList{"Smith",
                                                       "Jones",
                                                       "\xC9mile",
                                                       "Old",
                                                       "smithers",
                                                       "",
                                                       "\x01\x03\x04\x05"
                                                       "Courage and honour",
                                                       "\x02\x05\x0a\x0a"
                                                       "Encouragement helps",
                                                       "\x01\x06\x04\x04"
                                                       "\xC9T\xC9 chaud, l'\xE9t\xE9",
                                                       "\x81\x03\x0a\x0a"
                                                       "courage lost",
                                                       "\x07\x08\x09\x02"
                                                       "COURAGE! courage-courage",
                                                       "\x04\x04\x04\x04"
                                                       "Nothing to see here at all, not a thing"}
                                            .join('\0');
    seed("search", "text", search(0, 1, {"courage", ""}) + '\0' + authorsAndQuotes);
    // Flags 3 are case (1) plus whole words (2); folder byte 3 picks 200.
    seed("search", "whole-words-case", search(3, 3, {"Courage", ""}) + '\0' + authorsAndQuotes);
    seed("search", "surname-subfolders", search(4, 3, {"", "smith"}) + '\0' + authorsAndQuotes);
    seed("search", "accents", search(6, 6, {"\xE9t\xE9", "\xE9"}) + '\0' + authorsAndQuotes);
}

// Stored texts with references of every kind, and typed text as UTF-16.
void storedTextSeeds()
{
    // The last four references are appended raw, since encode() would treat them as typed text:
    // zero, the highest code point, a leading zero and a surrogate.
    seed("storedtext", "references",
         StoredText::encode(QString::fromUtf8("plain Łódź &#38;#321; &#169; ")) +
             QByteArray("&#0; &#1114111; &#0321; &#55296;"));
    // The lone surrogate is added as a QChar because decoding UTF-8 cannot yield one.
    const QString typed =
        QString::fromUtf8("ŻÓŁĆ żółć ΣΕΑΥΤΌΝ σεαυτόν 😀 café &#321;") + QChar(0xD800);
    seed("storedtext", "utf16",
         QByteArray(reinterpret_cast<const char*>(typed.utf16()), typed.size() * 2));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED_DIR\n", argv[0]);
        return 2;
    }
    g_root = QString::fromLocal8Bit(argv[1]);
    Database db;
    sampleDatabase(db);
    fileSeeds(db);
    textSeeds(db);
    storedTextSeeds();
    return 0;
}
