/*
 * Checks the import of quotations from delimited text, from single bytes up to a filled database,
 * and the CSV export that has to read back the same. The lower tests drive the splitter, the
 * choice of encoding and the conversion of a field to stored bytes on their own; the later ones
 * run whole imports. Those start from the database makeSample builds, pass a column mapping from
 * options, and look at the ImportReport and the records that were added. Snapshot takes the
 * database before and after an import that must not change it. The sample's ids (folders 101 and
 * 103, author 100) are written as plain numbers throughout, so the default tree and makeSample
 * have to keep producing them.
 */
#include "FileBytes.h"
#include "storage/DelimitedText.h"
#include "storage/QuoteExport.h"
#include "storage/QuoteImport.h"
#include "storage/TDateTime.h"
#include "storage/StoredText.h"

#include <QBuffer>
#include <QTest>

using Fields = QStringList;
using Records = QList<QStringList>;
// Lets an encoding be a cell of a test table: QtTest keeps the cells by meta type, and addColumn
// and QFETCH need the type known there.
Q_DECLARE_METATYPE(TextEncoding)

namespace
{

// Turns raw fields into text as UTF-8 whatever the bytes are, which is right here because readAll
// makes its bytes with toUtf8. A line without fields stays as an empty row, so the row count still
// matches the record count.
Records decoded(const QList<QByteArrayList>& raw)
{
    Records out;
    for (const QByteArrayList& fields : raw) {
        QStringList row;
        for (const QByteArray& f : fields)
            row << DecodeField(f, TextEncoding::Utf8);
        out << row;
    }
    return out;
}

// Splits a text held whole in memory, the counterpart of readInPieces below. The loop ends when
// next returns false, and that last call adds no row.
Records readAll(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    DelimitedReader r(bytes);
    QList<QByteArrayList> out;
    QByteArrayList fields;
    while (r.next(fields))
        out << fields;
    return decoded(out);
}

// The records of a file read `pieceBytes` at a time; `encoding` hears what
// the file was read as.
QList<QByteArrayList> readInPieces(const QByteArray& file, qsizetype pieceBytes,
                                   TextEncoding& encoding, QList<int>* lines = nullptr)
{
    // The data has to be set before the buffer is opened: QBuffer ignores setData on an open
    // device, and the reader would see an empty file.
    QBuffer device;
    device.setData(file);
    device.open(QIODevice::ReadOnly);
    DelimitedFileReader reader(device, encoding, ',', pieceBytes);
    QList<QByteArrayList> out;
    QByteArrayList fields;
    DelimitedFileReader::Step step;
    // The last step is kept after the loop because it tells a normal end from WrongEncoding. The
    // records collected up to then are returned in both cases.
    while ((step = reader.next(fields)) == DelimitedFileReader::Step::Record) {
        out << fields;
        if (lines)
            *lines << reader.recordLine();
    }
    // Auto handed back is the helper's sign that the reader gave up on its first choice. A reader
    // that finished reports the encoding it settled on, so a caller can tell the two apart by
    // comparing with Auto.
    if (step == DelimitedFileReader::Step::WrongEncoding)
        encoding = TextEncoding::Auto; // read again, as Windows-1252
    else
        encoding = reader.encoding();
    return out;
}

// Imports a text as the UTF-8 file holding it.
ImportReport importText(Database& db, const QString& text, const ImportOptions& o,
                        const ImportProgress& progress = {})
{
    // With Auto, the encoding follows from the text: pure ASCII is imported as Windows-1252, a
    // text with other characters as UTF-8. Tests that need bytes which are not valid UTF-8 call
    // ImportQuotes directly.
    return ImportQuotes(db, text.toUtf8(), TextEncoding::Auto, o, progress);
}

// Root "Pithbook" > "Folder 1" (101) > "Poems" (103); Hugo, Victor (100) with
// one quotation in Poems.
void makeSample(Database& db)
{
    db.buildDefaultTree();
    FolderNode* folder1 = db.FindFolderNode(101);
    const std::int32_t poems = db.AddFolderNode(folder1, "Poems");
    // The tests below use 103 as a literal, so a change in how ids are handed out shows up here
    // first and not as a puzzling folder mismatch later.
    QCOMPARE(poems, 103);
    db.authors.append(authorWith(100, "Hugo", "Victor"));
    // The count is set by hand to agree with the one quotation added next. Later checks build on
    // it: one more quotation by Hugo must give 2.
    db.authors.edit(0).QuoteCount = 1;
    db.quotes.push_back(quoteWith("Old", 100, poems));
}

// Builds options where the position in the list is the column and the value is the field, so
// {Surname, FirstName, Text} reads the text from the third column. The default target 101 is
// "Folder 1", where quotations without a folder of their own end up.
ImportOptions options(std::vector<int> fields, std::int32_t target = 101)
{
    ImportOptions o;
    o.fieldOfColumn = std::move(fields);
    o.targetFolderId = target;
    o.shortDateFormat = QStringLiteral("dd/MM/yyyy");
    // A constant moment instead of the clock, so that quotationFields can compare DateAdded
    // exactly.
    o.now = 45000.5;
    return o;
}

// Everything a save would write, and what the lookups answer.
struct Snapshot {
    // The lists are compared as serialized bytes, so a difference in any stored field counts, not
    // just in the number of records. The lookups are kept beside them because an import could put
    // the records back and still leave an index that answers differently.
    QByteArray quotes, authors, folders;
    std::int32_t nextFolderId;
    bool treeModified;
    std::vector<int> inFolder1, inPoems;
    int hugo;
    bool operator==(const Snapshot&) const = default;
};
Snapshot snapshot(const Database& db)
{
    // The values follow the order in which the members are declared, since they are assigned by
    // position. The name is asked for in another case than it is stored in, so the lookup that
    // ignores case is covered too.
    return {SerializeQuotes(db.quotes),
            SerializeAuthors(db.authors),
            SerializeFolders(db.folders),
            db.NextFolderId,
            db.TreeModified,
            db.QuotesInFolder(101),
            db.QuotesInFolder(103),
            db.FindAuthorByName("HUGO", "victor")};
}

// FindAuthorById gives an index, not a record, and it is used unchecked: the quotation must name
// an author that exists. The reference points into db.authors, so use it before authors are added.
const AuthorRecord& authorOf(const Database& db, const QuoteRecord& q)
{
    return db.authors[db.FindAuthorById(q.AuthorId)];
}

using namespace ImportField;

} // namespace

// QtTest runs each private slot as a test, and a slot with a matching _data slot once per row of
// that table. Every test builds its own Database, so the order they run in does not matter.
class TestQuoteImport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A header line maps the columns it names, each field once.
    void fieldsFromHeader_data()
    {
        using namespace ImportField;
        // The column name and type must match the variable in the QFETCH of the test function,
        // because that is how QtTest finds the cell.
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<std::vector<int>>("fields");
        // "Rating" is a column the export writes but the import has no field for, so it maps to
        // Unused and does not stop the rest from being recognized.
        QTest::newRow("the program's own export")
            << QStringList{"Quotation", "Author", "Folder", "Source", "Year", "Rating"}
            << std::vector<int>{Text, Author, Folder, Source, Year, Unused};
        QTest::newRow("names apart, case and blanks aside")
            << QStringList{" QUOTE ", "Last name", "First Name", "Book", "E-mail", "Home page"}
            << std::vector<int>{Text, Surname, FirstName, Source, Email, HomePage};
        QTest::newRow("a field named twice: the first column")
            << QStringList{"Text", "Author", "Author"} << std::vector<int>{Text, Author, Unused};
        // "Author" and "Book" are both known names, yet neither is mapped: without a column for
        // the text the whole line is taken as data.
        QTest::newRow("no text column: no header")
            << QStringList{"Author", "Book"} << std::vector<int>{Unused, Unused};
        QTest::newRow("data, not a header")
            << QStringList{"To be or not to be", "Shakespeare"} << std::vector<int>{Unused, Unused};
    }
    void fieldsFromHeader()
    {
        QFETCH(QStringList, header);
        QFETCH(std::vector<int>, fields);
        QCOMPARE(FieldsFromHeader(header), fields);
    }

    void splitting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Records>("records");
        QTest::newRow("empty middle field") << "a,,b" << Records{{"a", "", "b"}};
        // An empty field counts only when another field follows it. "a,,b" keeps its middle one,
        // while "a,b," gives two fields and not three.
        QTest::newRow("trailing separator") << "a,b," << Records{{"a", "b"}};
        // The blank line must still come out as a record, with no fields at all, so that a
        // reader's records stay in step with the lines of the file.
        QTest::newRow("empty line has no fields") << "x\n\ny" << Records{{"x"}, {}, {"y"}};
        QTest::newRow("quoted comma")
            << "\"Smith, John\",Hello" << Records{{"Smith, John", "Hello"}};
        // Outside a quoted stretch the first quote opens and the second closes at once, so each
        // pair adds nothing. Inside a stretch the same two characters stand for one quote, as the
        // row with "He said" shows.
        QTest::newRow("word between pairs of quotes")
            << "say \"\"hi\"\" now" << Records{{"say hi now"}};
        QTest::newRow("quoted stretch inside a field")
            << "ab\"c,d\"e,f" << Records{{"abc,de", "f"}};
        QTest::newRow("no trimming") << " a , b " << Records{{" a ", " b "}};
        QTest::newRow("doubled quote is one quote")
            << "\"He said \"\"no\"\".\",x" << Records{{"He said \"no\".", "x"}};
        // Both kinds of line break become CR LF inside quotes: the bare LF after "one" gains a CR,
        // and the CR LF after "two" is not doubled. The LF after x is outside the quotes and ends
        // the record.
        QTest::newRow("line break inside quotes is CR LF")
            << "\"one\ntwo\r\nthree\",x\nnext" << Records{{"one\r\ntwo\r\nthree", "x"}, {"next"}};
        QTest::newRow("CR LF ends a record") << "a,b\r\nc\r\n" << Records{{"a", "b"}, {"c"}};
        QTest::newRow("lone CR outside quotes is dropped") << "a\rb,c" << Records{{"ab", "c"}};
        // Quotes do not make an empty last field count; the result is the same as for "a,".
        QTest::newRow("quoted empty field at the end") << "a,\"\"" << Records{{"a"}};
        QTest::newRow("no record after the last line break") << "a\n" << Records{{"a"}};
        // A quote that does not begin its field still hides commas, which is why "x" stays in the
        // first field. Unlike a quoted field, it cannot run past its line: the line break ends
        // both the stretch and the record, so one stray inch mark does not swallow the lines after
        // it.
        QTest::newRow("stray quote inside a field ends with its line")
            << "5\" tall,x\nnext,\"y\"" << Records{{"5 tall,x"}, {"next", "y"}};
        QTest::newRow("stray quote at the end of the text") << "a,b\"c" << Records{{"a", "bc"}};
    }
    void splitting()
    {
        QFETCH(QString, text);
        QFETCH(Records, records);
        QCOMPARE(readAll(text), records);
    }

    void recordLinesAndUnclosedQuotes()
    {
        DelimitedReader r("h\n\"a\nb\",1\nc,\"open\nmore\nlines");
        QByteArrayList f;
        QVERIFY(r.next(f));
        QCOMPARE(r.recordLine(), 1);
        QVERIFY(r.next(f));
        QCOMPARE(r.recordLine(), 2);
        QVERIFY(!r.endedInQuotes());
        QVERIFY(r.next(f));
        QCOMPARE(r.recordLine(), 4);
        QVERIFY(r.endedInQuotes());
        // The unclosed field is still delivered, with its line breaks as CR LF. It is up to the
        // caller to ask endedInQuotes and decide whether that is damage.
        QCOMPARE(f, (QByteArrayList{"c", "open\r\nmore\r\nlines"}));
        QVERIFY(!r.next(f));
    }

    // What a file is read as, settled from its bytes (the line after the
    // header; `mark` puts the UTF-8 byte-order mark before the header).
    void encodingChoice_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("mark");
        QTest::addColumn<TextEncoding>("chosen");
        QTest::addColumn<QString>("text");
        // ASCII reads the same in both encodings, so nothing in the bytes decides; the result is
        // then Windows-1252 and not UTF-8.
        QTest::newRow("ascii") << QByteArray("plain") << false << TextEncoding::Windows1252
                               << "plain";
        QTest::newRow("utf-8 accents")
            << QByteArray("caf\xC3\xA9") << false << TextEncoding::Utf8 << QString::fromUtf8("café");
        QTest::newRow("byte-order mark, ascii")
            << QByteArray("plain") << true << TextEncoding::Utf8 << "plain";
        QTest::newRow("windows-1252 accents")
            << QByteArray("caf\xE9 \x93q\x94") << false << TextEncoding::Windows1252
            << QString::fromUtf8("café “q”");
        // C0 AF has the shape of a two-byte sequence but encodes a character that fits in one
        // byte, which UTF-8 forbids. The two bytes are therefore read as the Windows-1252
        // characters À and ¯.
        QTest::newRow("overlong form is not utf-8") << QByteArray("a\xC0\xAF") << false
                                                    << TextEncoding::Windows1252
                                                    << QString::fromUtf8("aÀ¯");
        // The test adds a line feed after the line, so the lead byte C3 is followed by 0A, which
        // cannot continue a sequence.
        QTest::newRow("cut sequence") << QByteArray("caf\xC3") << false
                                      << TextEncoding::Windows1252 << QString::fromUtf8("cafÃ");
        QTest::newRow("four-byte character") << QByteArray("\xF0\x9F\x98\x80") << false
                                             << TextEncoding::Utf8 << QString::fromUtf8("😀");
    }
    void encodingChoice()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, mark);
        QFETCH(TextEncoding, chosen);
        QFETCH(QString, text);
        const QByteArray file = (mark ? "\xEF\xBB\xBFh\n" : "h\n") + line + "\n";
        // The same file goes through ChooseEncoding, the reader and a full import, and all three
        // have to agree. If they differed, a caller that asks for the encoding first could show
        // other characters than the import stores.
        QCOMPARE(ChooseEncoding(file), chosen);
        TextEncoding used = TextEncoding::Auto;
        const QList<QByteArrayList> records = readInPieces(file, 1 << 20, used);
        QCOMPARE(used, chosen);
        // value() yields an empty field when the record is absent, so a splitting error fails the
        // comparison instead of stopping the program on a bad index.
        QCOMPARE(DecodeField(records.value(1).value(0), used), text);

        Database db;
        makeSample(db);
        const ImportReport r = ImportQuotes(db, file, TextEncoding::Auto, options({Text}));
        QCOMPARE(r.encoding, chosen);
        QCOMPARE(db.quotes.back().Text, StoredText::encode(text));
    }

    // The file is read a piece at a time; the pieces' size changes nothing
    // of the records or their line numbers, even where a record or a quoted
    // stretch runs over many pieces.
    void readingInPiecesMatchesTheWhole()
    {
        // The content is picked for what a piece can cut in two: CR LF, doubled quotes, a quoted
        // field over three lines, and characters of two and three bytes. It ends inside open
        // quotes with no line break, so the end of the data has to finish the record.
        const QByteArray file = "Text,Author\r\n"
                                "\"one\ntwo\r\nthree\",\"Poe, Edgar\"\n"
                                "\"He said \"\"no\"\".\",x\n"
                                "5\" tall,y\n"
                                "caf\xC3\xA9,\xE2\x80\x9Cq\xE2\x80\x9D\n"
                                "\n"
                                "a\rb,c\r\n"
                                "last,\"never closed\nmore\nlines";
        // The splitter over the whole array sets the standard, and the piecewise reader is
        // compared with it. The fixed count of 8 guards against both going wrong together, for
        // instance by dropping the empty line.
        DelimitedReader whole(file);
        QList<QByteArrayList> expected;
        QList<int> expectedLines;
        QByteArrayList fields;
        while (whole.next(fields)) {
            expected << fields;
            expectedLines << whole.recordLine();
        }
        QCOMPARE(expected.size(), 8);
        // A piece of one byte puts a boundary between every two bytes, and 1 << 20 holds the whole
        // file at once. The odd sizes in between move the cut to different places.
        for (qsizetype piece : {1, 2, 3, 5, 7, 16, 33, 1 << 20}) {
            TextEncoding encoding = TextEncoding::Auto;
            QList<int> lines;
            QCOMPARE(readInPieces(file, piece, encoding, &lines), expected);
            QCOMPARE(lines, expectedLines);
            QCOMPARE(encoding, TextEncoding::Utf8);
        }
    }

    // Auto settles on what the whole file is, however late its first
    // telling byte comes: Windows-1252 after ASCII goes on as it is; after
    // text read as UTF-8 the file is read again from its start.
    void encodingSettledLateInTheFile()
    {
        // Twelve bytes repeated 100000 times are 1.2 million, more than 1 << 20, so the deciding
        // last line is far from the start at the importer's piece size as well as at the 64 bytes
        // used below.
        const QByteArray ascii = QByteArray("filler line\n").repeated(100000); // past the first piece
        // The second line is valid UTF-8 and settles the choice early; the final E9, followed by a
        // line feed, then contradicts it.
        const QByteArray utf8Then1252 = "Text\nd\xC3\xA9j\xC3\xA0\n" + ascii + "caf\xE9\n";
        TextEncoding encoding = TextEncoding::Auto;
        readInPieces(utf8Then1252, 64, encoding);
        QCOMPARE(encoding, TextEncoding::Auto); // told to read again
        encoding = TextEncoding::Auto;
        // Only ASCII comes before the E9 here, so what was already read means the same in either
        // encoding and no second reading is called for.
        readInPieces("Text\n" + ascii + "caf\xE9\n", 64, encoding);
        QCOMPARE(encoding, TextEncoding::Windows1252);

        Database db;
        makeSample(db);
        QList<qsizetype> done;
        const ImportReport r = ImportQuotes(db, utf8Then1252, TextEncoding::Auto, options({Text}),
                                            [&done](int, qsizetype d, qsizetype) {
                                                done << d;
                                                return true;
                                            });
        QCOMPARE(r.outcome, ImportReport::Outcome::Imported);
        QCOMPARE(r.encoding, TextEncoding::Windows1252);
        // One accented line, 100000 filler lines and the last one make 100002. A higher number
        // would mean that records from the abandoned first reading were kept.
        QCOMPARE(r.imported, 100002);
        // Read as Windows-1252, C3 A9 is two characters, and each is stored as its own byte. The
        // line that looked like UTF-8 therefore keeps its bytes unchanged.
        QCOMPARE(db.quotes[1].Text, QByteArray("d\xC3\xA9j\xC3\xA0"));
        QCOMPARE(db.quotes.back().Text, QByteArray("caf\xE9"));
        QCOMPARE(done.back(), utf8Then1252.size());

        // A byte-order mark settles it at once: later bytes that are not
        // UTF-8 read as U+FFFD.
        Database marked;
        makeSample(marked);
        const ImportReport m = ImportQuotes(marked, "\xEF\xBB\xBF" + utf8Then1252,
                                            TextEncoding::Auto, options({Text}));
        QCOMPARE(m.encoding, TextEncoding::Utf8);
        // The same line is now decoded as UTF-8, so é and à shrink to one stored byte each. The
        // last E9 becomes U+FFFD, which the code page does not have, and is stored as the
        // reference &#65533;.
        QCOMPARE(marked.quotes[1].Text, QByteArray("d\xE9j\xE0"));
        QCOMPARE(marked.quotes.back().Text, QByteArray("caf&#65533;"));
    }

    void forcedEncodings()
    {
        const QByteArray utf8("caf\xC3\xA9");
        QCOMPARE(DecodeField(utf8, TextEncoding::Windows1252), QString::fromUtf8("cafÃ©"));
        QCOMPARE(DecodeField("caf\xE9", TextEncoding::Utf8), QString::fromUtf8("caf\uFFFD"));
        // DecodeField does not remove a byte-order mark; it comes out as the character U+FEFF.
        // Whoever passes in the first field of a file must have taken the mark off.
        QCOMPARE(DecodeField("\xEF\xBB\xBFx", TextEncoding::Utf8), QChar(0xFEFF) + QStringLiteral("x"));
        bool ok = false;
        QCOMPARE(EncodingFromName("UTF-8", &ok), TextEncoding::Utf8);
        QVERIFY(ok);
        // For an unknown name only the flag is checked, so callers have to look at ok before they
        // use the returned encoding.
        EncodingFromName("latin9", &ok);
        QVERIFY(!ok);
    }

    // A field goes straight from the file's bytes to the stored bytes, as
    // its decoded text would be stored.
    void fieldsAsStored_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<TextEncoding>("encoding");
        // The width is a limit on stored bytes, not on characters or on bytes read. In the row
        // "cut", 14 bytes of UTF-8 fit a width of 13 because é is stored as one byte.
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArray>("stored");
        const auto utf8 = TextEncoding::Utf8;
        const auto cp1252 = TextEncoding::Windows1252;
        QTest::newRow("ascii") << QByteArray("plain text here") << utf8 << 99
                               << QByteArray("plain text here");
        QTest::newRow("accent") << QByteArray("caf\xC3\xA9") << utf8 << 99 << QByteArray("caf\xE9");
        QTest::newRow("curly quotes") << QByteArray("\xE2\x80\x9Cq\xE2\x80\x9D") << utf8 << 99
                                      << QByteArray("\x93q\x94");
        QTest::newRow("not in the code page")
            << QByteArray("x\xE6\x97\xA5y") << utf8 << 99 << QByteArray("x&#26085;y");
        QTest::newRow("outside 16 bits")
            << QByteArray("\xF0\x9F\x98\x80") << utf8 << 99 << QByteArray("&#128512;");
        // The reference &#128512; takes nine bytes, so with the "a" before it ten are needed. At
        // width 9 it is left out whole and at width 10 it stays; half a reference would read back
        // as ordinary text.
        QTest::newRow("cut before a reference")
            << QByteArray("a\xF0\x9F\x98\x80") << utf8 << 9 << QByteArray("a");
        QTest::newRow("cut after a reference")
            << QByteArray("a\xF0\x9F\x98\x80") << utf8 << 10 << QByteArray("a&#128512;");
        QTest::newRow("not utf-8") << QByteArray("caf\xE9x") << utf8 << 99
                                   << QByteArray("caf&#65533;x");
        // U+0081 has no character in its place in Windows-1252, so the byte 81 can stand for it.
        // U+0080 in the next row cannot do the same, because byte 80 is the euro sign, and is
        // written as a reference.
        QTest::newRow("C1 control kept") << QByteArray("\xC2\x81") << utf8 << 99
                                         << QByteArray("\x81");
        QTest::newRow("C1 control") << QByteArray("\xC2\x80") << utf8 << 99 << QByteArray("&#128;");
        // The length 12 is passed because the literal has a zero byte in it; without it the array
        // would end after "abcdefghi".
        QTest::newRow("zero byte") << QByteArray("abcdefghi\0jk", 12) << cp1252 << 99
                                   << QByteArray("abcdefghi&#0;jk");
        QTest::newRow("every 1252 code kept")
            << QByteArray("\x81\x9D\xE9\xFF") << cp1252 << 99 << QByteArray("\x81\x9D\xE9\xFF");
        QTest::newRow("cut") << QByteArray("abcdefghijkl\xC3\xA9") << utf8 << 13
                             << QByteArray("abcdefghijkl\xE9");
        // These look like references but are stored as they are: 169 is a character the code page
        // has, and the other two use a hexadecimal or zero-padded number. The next row shows the
        // form that must be told apart, where the typed ampersand itself becomes &#38; so that it
        // does not read back as character 321.
        QTest::newRow("ampersands") << QByteArray("a & b &#169; &#x141; &#0321;") << cp1252 << 99
                                    << QByteArray("a & b &#169; &#x141; &#0321;");
        QTest::newRow("typed reference") << QByteArray("12345678&#321;z") << utf8 << 99
                                         << QByteArray("12345678&#38;#321;z");
    }
    void fieldsAsStored()
    {
        QFETCH(QByteArray, field);
        QFETCH(TextEncoding, encoding);
        QFETCH(int, width);
        QFETCH(QByteArray, stored);
        // The buffer starts with old content to show that FieldToStored replaces it and does not
        // append, which allows one buffer to be reused from field to field.
        QByteArray out("left over from before");
        FieldToStored(field, encoding, width, out);
        QCOMPARE(out, stored);
        // The same as the decoded text stored, which reads back as it.
        QCOMPARE(out, StoredText::encodeCut(DecodeField(field, encoding), width));
        // Only a text that was not cut can read back equal. The factor 10 leaves room for growth:
        // one bad byte becomes the eight bytes of &#65533;. At width 99 this covers fields of up
        // to nine bytes.
        if (width > field.size() * 10)
            QCOMPARE(StoredText::decode(out), DecodeField(field, encoding));
    }

    // Stored texts of every kind come out of the CSV export as their
    // characters, quoted where they must be.
    void csvFieldsFromStoredBytes()
    {
        Database db;
        db.buildDefaultTree();
        db.authors.append(authorWith(100, "Hugo", "Victor"));
        // Some literals are split after \xF3 or \xE9 because the next character, a d or a 0, is a
        // hexadecimal digit and would be taken into the escape. The line breaks are CR LF on
        // purpose: the reader turns a bare LF inside quotes into CR LF, so such a text would not
        // compare equal.
        const QList<QByteArray> texts{"plain", "a, b", "say \"hi\"", "two\r\nlines",
                                      "caf\xE9 \x80 \x93q\x94 \x81\x9D", "&#321;\xF3" "d&#378;, \"x\"",
                                      "&#38;#321; & &#169;", "\"", "",
                                      // Longer than the sixteen bytes taken at once: what
                                      // must be treated apart falls on and off their edges.
                                      "sixteen bytes ok and then thirty-two bytes of ASCII",
                                      "0123456789abcdef\"0123456789abcde\xE9 tail",
                                      "0123456789abcde\xE9" "0123456789abcdef,\r\n0123456789abcdef\x93",
                                      "no comma at all in this text of forty-odd bytes\x80"};
        for (const QByteArray& t : texts) {
            QuoteRecord q = quoteWith(t, 100, 101);
            // The same bytes go into the source, so that both the text and this shorter, bounded
            // field pass through the export. Each sample has to stay within the 100 bytes a source
            // holds.
            q.Source.assign(t);
            db.quotes.push_back(q);
        }
        QByteArray csv;
        QVERIFY(QuoteExport::writeCsv(db, -1, false, [&csv](const QByteArray& b) {
            csv += b;
            return true;
        }));
        DelimitedReader reader(csv);
        QByteArrayList fields;
        // Passes over the header line, so the first record read belongs to texts[0].
        reader.skip();
        for (const QByteArray& t : texts) {
            QVERIFY(reader.next(fields));
            QCOMPARE(DecodeField(fields.value(0), TextEncoding::Utf8), StoredText::decode(t));
            QCOMPARE(DecodeField(fields.value(3), TextEncoding::Utf8), StoredText::decode(t));
            QCOMPARE(fields.value(1), QByteArray("Hugo, Victor"));
        }
        QVERIFY(!reader.next(fields));
    }

    // With an Author column the name is split at the first comma and both parts are trimmed; with
    // separate Surname and FirstName columns the values are kept as read, which is why " Smith"
    // keeps its blank there.
    void authorRules_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<std::vector<int>>("fields");
        QTest::addColumn<QByteArray>("surname");
        QTest::addColumn<QByteArray>("firstName");
        const std::vector<int> special{Author, Text};
        const std::vector<int> split{Surname, FirstName, Text};
        QTest::newRow("surname, forename")
            << "\" Smith ,  John \",x" << special << QByteArray("Smith") << QByteArray("John");
        QTest::newRow("single name is a surname")
            << "Plato,x" << special << QByteArray("Plato") << QByteArray();
        QTest::newRow("split at the first comma")
            << "\"Doe, Jane, Jr.\",x" << special << QByteArray("Doe") << QByteArray("Jane, Jr.");
        // Without a surname the first name is dropped too, so every such line goes to the one
        // author "Unknown" and no "Unknown, Anne" comes about.
        QTest::newRow("no surname is Unknown")
            << "\", Anne\",x" << special << QByteArray("Unknown") << QByteArray();
        QTest::newRow("columns as read")
            << " Smith,John,x" << split << QByteArray(" Smith") << QByteArray("John");
        QTest::newRow("Unknown drops the first name")
            << "Unknown,Bob,x" << split << QByteArray("Unknown") << QByteArray();
        QTest::newRow("blank surname is Unknown")
            << "  ,Bob,x" << split << QByteArray("Unknown") << QByteArray();
        // The special name is matched with its exact case, whereas existing authors are found in
        // any case, as the next row shows.
        QTest::newRow("unknown in other case is a name")
            << "UNKNOWN,Bob,x" << split << QByteArray("UNKNOWN") << QByteArray("Bob");
        QTest::newRow("existing author in other case")
            << "hugo,VICTOR,x" << split << QByteArray("Hugo") << QByteArray("Victor");
        // The blank line is not skipped: the test expects one import for every row, here a
        // quotation with empty text by Unknown.
        QTest::newRow("empty line") << "" << special << QByteArray("Unknown") << QByteArray();
        QTest::newRow("accents") << QString::fromUtf8("\"Brontë, Anne\",x") << special
                                 << QByteArray("Bront\xEB") << QByteArray("Anne");
    }
    void authorRules()
    {
        QFETCH(QString, line);
        QFETCH(std::vector<int>, fields);
        QFETCH(QByteArray, surname);
        QFETCH(QByteArray, firstName);
        Database db;
        makeSample(db);
        const ImportReport r =
            importText(db, QStringLiteral("header\n") + line + u'\n', options(fields));
        QCOMPARE(r.outcome, ImportReport::Outcome::Imported);
        QCOMPARE(r.imported, 1);
        const QuoteRecord& q = db.quotes.back();
        QCOMPARE(authorOf(db, q).Surname.bytes(), surname);
        QCOMPARE(authorOf(db, q).FirstName.bytes(), firstName);
        QCOMPARE(q.FolderIds[0], 101);
    }

    // New authors are made once, later lines (in other case, or with a name
    // longer than is stored) find them, and existing authors' counts go up.
    void authorsFoundAndMade()
    {
        Database db;
        makeSample(db);
        // Forty letters, and the same with an X added, differ only beyond the 30 bytes a surname
        // keeps. The lookup has to compare the name as it is stored, or the second line would make
        // a second author with the same name.
        const QString longName(40, u'L');
        const QString text = "Surname,First,Text,Mail\n"
                             "Hugo,Victor,a,x@y\n"
                             "Wilde,Oscar,b,oscar@example.org\n"
                             "WILDE,oscar,c,other@example.org\n" +
                             longName + ",,d,\n" + longName + "X,,e,\n";
        const ImportReport r = importText(db, text, options({Surname, FirstName, Text, Email}));
        QCOMPARE(r.imported, 5);
        QCOMPARE(r.authorsMade, 2);
        QCOMPARE(db.authors.size(), 3);
        QCOMPARE(db.authors[0].QuoteCount, 2);
        QCOMPARE(db.authors[0].Email.bytes(), QByteArray()); // existing authors are not changed
        const AuthorRecord& wilde = db.authors[1];
        QCOMPARE(wilde.Surname.bytes(), QByteArray("Wilde"));
        QCOMPARE(wilde.QuoteCount, 2);
        // The first line that names a new author supplies the details; the address on the WILDE
        // line does not replace it.
        QCOMPARE(wilde.Email.bytes(), QByteArray("oscar@example.org"));
        QCOMPARE(wilde.AuthorId, 101); // one record before it, plus 100
        QCOMPARE(db.authors[2].Surname.size(), 30);
        QCOMPARE(db.authors[2].QuoteCount, 2);
        QCOMPARE(db.quotes[3].AuthorId, wilde.AuthorId);
        QCOMPARE(db.quotes[5].AuthorId, db.authors[2].AuthorId);
    }

    void folders()
    {
        Database db;
        makeSample(db);
        const QString text = "Text,Folder\n"
                             "a,poems\n"          // found in other case, anywhere in the tree
                             "b,Travel\n"         // made under the target
                             "c,TRAVEL\n"         // the one just made
                             "d,\n"               // the target
                             "e,  \n"             // blanks: the target
                             "f,Pithbook\n"       // the root files nothing: the target
                             "g,Poems | Travel\n" // several
                             "h,Folder 1/Poems\n" // a path from the top
                             "i,Work/Notes\n"     // a new path under the target
                             "j,Work/Notes\n";
        const ImportReport r = importText(db, text, options({Text, Folder}));
        QCOMPARE(r.imported, 10);
        // The three are Travel, Work and Notes. The path Work/Notes makes two folders the first
        // time and none the second.
        QCOMPARE(r.foldersMade, 3);
        QVERIFY(db.TreeModified);
        const std::int32_t travel = db.FindFolderIdByName("Travel");
        FolderNode* travelNode = db.FindFolderNode(travel);
        QCOMPARE(travelNode->parent()->data().FolderId, 101);
        // Quotation 0 is the sample's "Old", so index 1 is line "a" and index 10 is line "j". A
        // quotation filed in several folders takes the slots in order, and a slot not used holds
        // 0.
        auto folderOf = [&](int i, int slot = 0) {
            return db.quotes[std::size_t(i)].FolderIds[std::size_t(slot)];
        };
        QCOMPARE(folderOf(1), 103);
        QCOMPARE(folderOf(2), travel);
        QCOMPARE(folderOf(3), travel);
        QCOMPARE(folderOf(4), 101);
        QCOMPARE(folderOf(5), 101);
        QCOMPARE(folderOf(6), 101);
        QCOMPARE(folderOf(7, 0), 103);
        QCOMPARE(folderOf(7, 1), travel);
        QCOMPARE(folderOf(7, 2), 0);
        QCOMPARE(folderOf(8), 103);
        const std::int32_t notes = db.FindFolderIdByName("Notes");
        QCOMPARE(db.FindFolderNode(notes)->parent()->data().Name.bytes(), QByteArray("Work"));
        QCOMPARE(db.FindFolderNode(notes)->parent()->parent()->data().FolderId, 101);
        QCOMPARE(folderOf(9), notes);
        QCOMPARE(folderOf(10), notes);
        // The counts of every folder filed into are those of its live quotations.
        QCOMPARE(db.FindFolderNode(103)->data().QuoteCount, 4);
        QCOMPARE(travelNode->data().QuoteCount, 3);
        // Only d, e and f count here: a folder's number covers what is filed in it directly. Poems
        // lies below this folder and its four quotations are not added.
        QCOMPARE(db.FindFolderNode(101)->data().QuoteCount, 3);
        QCOMPARE(db.FindFolderNode(notes)->data().QuoteCount, 2);
    }

    void twoColumnsOfOneFieldUseTheLeftmost()
    {
        QCOMPARE(ColumnOfField({Unused, Text, Source, Text}, Text), 1);
        QCOMPARE(ColumnOfField({Unused, Text}, Folder), -1);
        Database db;
        makeSample(db);
        // The third column is mapped to Text as well, but "src" must be ignored and not overwrite
        // or join "left".
        importText(db, "h\nleft,right,src", options({Text, Source, Text}));
        QCOMPARE(db.quotes.back().Text, QByteArray("left"));
        QCOMPARE(db.quotes.back().Source.bytes(), QByteArray("right"));
    }

    void quotationFields()
    {
        Database db;
        makeSample(db);
        const QString longSource(150, u's');
        importText(db, "h\n\"Line one\nline \"\"two\"\"\"," + longSource + ",44 BC\n",
                     options({Text, Source, Year}));
        const QuoteRecord& q = db.quotes.back();
        QCOMPARE(q.Text, QByteArray("Line one\r\nline \"two\""));
        // The length is that of the stored bytes, so the line break counts as two and the doubled
        // quotes as one each.
        QCOMPARE(q.TextLength, q.Text.size());
        QCOMPARE(q.Source.size(), 100);
        // Years before Christ are kept as negative numbers, so "44 BC" gives -44.
        QCOMPARE(q.QuoteYear, -44);
        QCOMPARE(q.DateAdded, 45000.5);
        QCOMPARE(q.Reserved192[2], -1);
        QCOMPARE(q.Rating, 0);
        QCOMPARE(q.FolderIds[1], 0);
    }

    void years_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("year");
        QTest::newRow("plain") << "1850" << true << 1850;
        QTest::newRow("negative") << "-50" << true << -50;
        QTest::newRow("plus") << "+12" << true << 12;
        QTest::newRow("BC") << "44 bc" << true << -44;
        QTest::newRow("BCE") << "44BCE" << true << -44;
        QTest::newRow("AD") << "800 AD" << true << 800;
        QTest::newRow("CE") << " 800 ce " << true << 800;
        // A minus and an era would both say "before Christ", and the text is refused instead of
        // one of them being ignored.
        QTest::newRow("sign and era") << "-44 BC" << false << 0;
        QTest::newRow("fraction") << "12.5" << false << 0;
        QTest::newRow("words") << "circa 1900" << false << 0;
        QTest::newRow("too long") << "12345678901" << false << 0;
    }
    void years()
    {
        QFETCH(QString, text);
        QFETCH(bool, read);
        QFETCH(int, year);
        std::int32_t y = 0;
        QCOMPARE(ParseQuoteYear(text, y), read);
        // The year is compared only when the text was read; what the variable holds after a
        // refusal is not settled here.
        if (read)
            QCOMPARE(y, year);
    }

    void authorDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("iso") << "1802-02-26" << QDate(1802, 2, 26);
        QTest::newRow("year alone") << "1802" << QDate(1802, 1, 1);
        QTest::newRow("short format") << "26/02/1802" << QDate(1802, 2, 26);
        QTest::newRow("impossible day") << "1802-02-30" << QDate();
        QTest::newRow("words") << "early 1800s" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void authorDates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        const TDateTime v = ParseAuthorDate(text, QStringLiteral("dd/MM/yyyy"));
        // An empty text, words and an impossible day all give 0.0, so the value alone does not
        // tell a missing date from an unreadable one.
        QCOMPARE(v, date.isValid() ? DateTimeValue::fromDate(date) : 0.0);
    }

    // Dates are stored for new authors; what cannot be read is counted.
    void datesInTheReport()
    {
        Database db;
        makeSample(db);
        const ImportReport r =
            importText(db, "h\nPoe,1809-01-19,long ago,x,1840\nHugo,1700,,y,sometime\n",
                         options({Surname, BirthDate, DeathDate, Text, Year}));
        // The two are "long ago" and "sometime": an unreadable year is counted along with the
        // dates. Hugo's empty death date is not, since there was nothing to read.
        QCOMPARE(r.datesNotRead, 2);
        const AuthorRecord& poe = authorOf(db, db.quotes[1]);
        QCOMPARE(poe.BirthDate, DateTimeValue::fromDate(QDate(1809, 1, 19)));
        QCOMPARE(poe.DeathDate, 0.0);
        QCOMPARE(db.quotes[1].QuoteYear, 1840);
        QCOMPARE(db.quotes[2].QuoteYear, 0);
    }

    void duplicates()
    {
        Database db;
        makeSample(db);
        db.quotes.push_back(quoteWith("Gone", 100, 103));
        // A deleted record with the same author and text must not count as a duplicate, or a
        // quotation the user removed could not be imported again.
        db.quotes.lastAppended().Deleted = 1;
        const QString text = "Surname,First,Text\n"
                             "Hugo,Victor,Old\n"  // already there
                             "hugo,victor,Old\n"  // the same author
                             "Hugo,Victor,Gone\n" // only a deleted one: imported
                             "Hugo,,Old\n"        // another author
                             "Poe,,Raven\n"
                             "Poe,,Raven\n" // earlier in the file
                             "Poe,,raven\n";
        ImportOptions o = options({Surname, FirstName, Text});
        o.skipDuplicates = true;
        Database copy;
        makeSample(copy);
        const ImportReport r = importText(db, text, o);
        QCOMPARE(r.lines, 7);
        // Skipped are the two lines of Hugo's "Old" and the second "Raven". Author names match in
        // any case but texts do not, so "raven" is imported, and "Hugo" without a first name is
        // another author with his own "Old".
        QCOMPARE(r.duplicatesSkipped, 3);
        QCOMPARE(r.imported, 4);
        QCOMPARE(db.authors[0].QuoteCount, 2);
        QCOMPARE(authorOf(db, db.quotes.back()).QuoteCount, 2); // Poe
        o.skipDuplicates = false;
        // The same lines go into an untouched sample with the option off, and all seven arrive.
        // This shows that the three were skipped because of the option and not for some other
        // reason.
        QCOMPARE(importText(copy, text, o).imported, 7);
    }

    void everyCharacterKept()
    {
        Database db;
        makeSample(db);
        const QString text = QString::fromUtf8("h\n日本,x\nplain,y\n\"Poe\",Ω");
        const ImportReport r = importText(db, text, options({Text, Surname}));
        QCOMPARE(r.imported, 3);
        QVERIFY(!r.summary().contains(QLatin1String("cannot")));
        // Each character outside the code page becomes its own decimal reference: U+65E5 is 26085
        // and U+672C is 26412.
        QCOMPARE(db.quotes[1].Text, QByteArray("&#26085;&#26412;"));
        QCOMPARE(StoredText::decode(db.quotes[1].Text), QString::fromUtf8("日本"));
        QCOMPARE(authorOf(db, db.quotes[3]).Surname.text(), QString::fromUtf8("Ω"));
    }

    void zeroBytesAreKept()
    {
        Database db;
        makeSample(db);
        const QString text = QStringLiteral("h\nBefore") + QChar(0) + QStringLiteral("after,Poe");
        importText(db, text, options({Text, Surname}));
        QCOMPARE(db.quotes.back().Text, QByteArray("Before&#0;after"));
        QuoteList back;
        // Written out and parsed again because stored text must not contain a zero byte itself;
        // the reference &#0; carries it through the file format.
        QCOMPARE(ParseQuotes(SerializeQuotes(db.quotes), back).state, FileReport::State::Read);
        QCOMPARE(back.back().Text, QByteArray("Before&#0;after"));
        // Six bytes of "Before", four of &#0; and five of "after" make 15, while the decoded text
        // has 12 characters. The sliced call below takes those 12 from behind the two characters
        // of the header line.
        QCOMPARE(back.back().TextLength, 15);
        QCOMPARE(StoredText::decode(back.back().Text), text.sliced(2, 12));
    }

    // Progress every 250 lines; cancelling at any of them, or a damaged
    // file, leaves everything exactly as it was.
    void cancelAndDamageChangeNothing()
    {
        // Every record has a line break in its text and so covers two lines of the file. With the
        // remainders of 7 and 5 the thousand records share seven authors and five folders.
        QString text = "Surname,Text,Folder\n";
        for (int i = 0; i < 1000; ++i)
            text +=
                QStringLiteral("Author %1,\"Quote\n%2\",Folder %3\n").arg(i % 7).arg(i).arg(i % 5);
        Database db;
        makeSample(db);
        const Snapshot before = snapshot(db);
        QList<int> calls;
        const ImportReport cancelled = importText(db, text, options({Surname, Text, Folder}),
                                                    [&](int lines, qsizetype, qsizetype) {
                                                        calls << lines;
                                                        // Returning false at 750 stops the import after
                                                        // authors and folders have already come up in the
                                                        // earlier lines, so the snapshot also shows that
                                                        // none of those remain.
                                                        return lines < 750;
                                                    });
        QCOMPARE(cancelled.outcome, ImportReport::Outcome::Cancelled);
        QCOMPARE(calls, (QList<int>{250, 500, 750}));
        QVERIFY(snapshot(db) == before);

        const ImportReport damaged =
            importText(db, text + "x,\"never closed\n", options({Surname, Text, Folder}));
        QCOMPARE(damaged.outcome, ImportReport::Outcome::Failed);
        QVERIFY2(damaged.error.contains("line 2002"), qPrintable(damaged.error));
        QVERIFY(snapshot(db) == before);

        calls.clear();
        const ImportReport done = importText(db, text + "last", options({Surname, Text, Folder}),
                                               [&](int lines, qsizetype d, qsizetype t) {
                                                   calls << lines;
                                                   // The bytes done may not pass the total. A false
                                                   // here would cancel the import, and the checks below
                                                   // would fail.
                                                   return d <= t;
                                               });
        QCOMPARE(done.imported, 1001);
        // The last call comes at the end even though 1001 is no multiple of 250, so a progress
        // display reaches the full amount.
        QCOMPARE(calls, (QList<int>{250, 500, 750, 1000, 1001}));
        QCOMPARE(done.foldersMade, 4); // "Folder 1" exists
        // Seven numbered authors and "last", which stands alone on its line as a surname with
        // empty text.
        QCOMPARE(done.authorsMade, 8);
    }

    void rootIsNoTarget()
    {
        Database db;
        makeSample(db);
        const Snapshot before = snapshot(db);
        // A 0 in a quotation's folder slots means that the slot is empty, so nothing could be
        // filed under this target. The import fails as a whole and leaves the database as it was.
        QCOMPARE(importText(db, "h\nx", options({Text}, 0)).outcome,
                 ImportReport::Outcome::Failed);
        QVERIFY(snapshot(db) == before);
    }

    void csvFields_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("plain") << "plain" << QByteArray("plain");
        // A comma, a quote or a line break puts the field in quotes, and a quote within is
        // doubled. Other fields are written bare, as UTF-8.
        QTest::newRow("comma") << "a, b" << QByteArray("\"a, b\"");
        QTest::newRow("quote") << "say \"hi\"" << QByteArray("\"say \"\"hi\"\"\"");
        QTest::newRow("line break") << "a\r\nb" << QByteArray("\"a\r\nb\"");
        QTest::newRow("accent") << QString::fromUtf8("é") << QByteArray("\xC3\xA9");
    }
    void csvFields()
    {
        QFETCH(QString, value);
        QFETCH(QByteArray, written);
        QCOMPARE(QuoteExport::csvField(value), written);
    }

    // A quotation exported and imported again comes back with the same
    // text, author, source and folder names.
    void exportImportRoundTrip()
    {
        Database db;
        makeSample(db);
        // The folder name holds both the separator and quotes, so its path survives only if the
        // export quotes the cell and the import undoes it.
        const std::int32_t odd = db.AddFolderNode(db.FindFolderNode(103), "Odd, \"named\"");
        const std::int32_t other = db.AddFolderNode(db.folders.firstNode(), "Caf\xE9");
        db.authors.append(authorWith(101, "Bront\xEB", "Anne"));
        db.authors.append(authorWith(102, "Plato"));
        QuoteRecord q = quoteWith("Two lines,\r\nwith \"quotes\" and \xE9", 101, odd);
        // The second slot puts two folders into one cell, joined by " | " in the export and split
        // again by the import.
        q.FolderIds[1] = other;
        q.Source.assign("Agnes Grey, ch. 1");
        q.QuoteYear = -380;
        db.quotes.push_back(q);
        db.quotes.push_back(quoteWith(" spaced ", 102, 101));
        db.quotes.push_back(quoteWith("deleted", 102, 101));
        // Left out by the export, which is why rows must be 3: the sample's quotation and the two
        // live ones added here.
        db.quotes.lastAppended().Deleted = 1;

        QByteArray csv;
        int rows = 0;
        QVERIFY(QuoteExport::writeCsv(
            db, -1, true,
            [&csv](const QByteArray& b) {
                csv += b;
                return true;
            },
            &rows));
        QCOMPARE(rows, 3);
        QVERIFY(
            csv.startsWith("\xEF\xBB\xBF"
                           "Quotation,Author,Folder,Source,Year,Rating,Favorite,DateAdded\r\n"));
        QVERIFY(csv.contains("Folder 1/Poems/\"\"Odd, \"\"\"\"named\"\"\"\"\"\" | Caf\xC3\xA9") ||
                csv.contains("\"Folder 1/Poems/Odd, \"\"named\"\" | Caf\xC3\xA9\""));

        Database fresh;
        fresh.buildDefaultTree();
        // The mapping names five columns although the export has eight; those past its end are
        // ignored. The mark at the start of the CSV settles the encoding as UTF-8.
        const ImportReport r = ImportQuotes(fresh, csv, TextEncoding::Auto,
                                            options({Text, Author, Folder, Source, Year}));
        QCOMPARE(r.imported, 3);
        for (int i = 0; i < 3; ++i) {
            const QuoteRecord& a = db.quotes[std::size_t(i)];
            // The new database had no quotations, so the same index means the same quotation on
            // both sides. Folders are compared by name and authors by displayed name, because the
            // import hands out ids of its own.
            const QuoteRecord& b = fresh.quotes[std::size_t(i)];
            QCOMPARE(b.Text, a.Text);
            QCOMPARE(b.Source.bytes(), a.Source.bytes());
            QCOMPARE(b.QuoteYear, a.QuoteYear);
            QCOMPARE(authorOf(fresh, b).displayName(), authorOf(db, a).displayName());
            for (std::size_t s = 0; s < 10; ++s) {
                // Checked for all ten slots, empty ones included, so that an extra folder in the
                // copy is noticed as well as a lost one.
                QCOMPARE(b.FolderIds[s] > 0, a.FolderIds[s] > 0);
                if (a.FolderIds[s] > 0)
                    QCOMPARE(fresh.FindFolderName(b.FolderIds[s]),
                             db.FindFolderName(a.FolderIds[s]));
            }
        }
        // The path is made as it was; a plain name goes under the target.
        QCOMPARE(QuoteExport::folderPaths(fresh, fresh.quotes[1]),
                 QString::fromUtf8("Folder 1/Poems/Odd, \"named\" | Folder 1/Café"));
    }
};

// Runs the tests with a core application only, without a display. The generated moc code is
// included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestQuoteImport)
#include "tst_quoteimport.moc"
