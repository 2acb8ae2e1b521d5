/*
 * Checks the reader and writer of the quotations file by comparing what comes back with what went
 * in. A current file is a 30-byte header followed by entries, each a 520-byte record, a 4-byte
 * text length and the text; records of the older format take 272 bytes. SerializeQuotes and
 * ParseQuotes work on bytes, LoadQuotes, SaveQuotes and ReadQuotesOneByOne on a directory. The
 * parse in memory is the reference for the load, and the load is the reference for reading one by
 * one. Damaged or old files are joined by hand from quoteEntry, RecordImage::encode and
 * int32Bytes.
 */
#include "FileBytes.h"

#include <QTemporaryDir>
#include <QTest>

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot it
// is named after, which then runs once per row and takes its columns with QFETCH.
class TestQuotesFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void textsRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one line") << QByteArray("Brevity is the soul of wit.");
        // The carriage return and line feed must come back as two bytes; any translation of line
        // ends would also upset the size check.
        QTest::newRow("two lines") << QByteArray("First line\r\nSecond line");
        QTest::newRow("accents") << QByteArray("D\xE9j\xE0 vu \x80 \x9C");
        // This row and the next stand on either side of 8000 bytes, the length from which the
        // report is expected to carry a note.
        QTest::newRow("7999 bytes") << QByteArray(7999, 'x');
        QTest::newRow("9000 bytes") << QByteArray(9000, 'y');
    }
    void textsRoundTrip()
    {
        QFETCH(QByteArray, text);
        QuoteList list{quoteWith(text), quoteWith("after it")};
        const QByteArray file = SerializeQuotes(list);
        // Header, two entries of 520 + 4 bytes, and both texts, "after it" being the 8. For the 27
        // characters of "one line" that makes 30 + 1048 + 27 + 8 = 1113.
        QCOMPARE(file.size(), 30 + 2 * 524 + text.size() + 8);
        QCOMPARE(file.left(30), QByteArray("Ovix - Pithbook v2.1 - Quotes "));
        // The record holds the text length too, at its offset 512, besides the 4 bytes that follow
        // the record. The first record starts at byte 30.
        QCOMPARE(file.mid(30 + 512, 4), int32Bytes(std::int32_t(text.size())));

        QuoteList back;
        const FileReport r = ParseQuotes(file, back);
        QCOMPARE(r.state, FileReport::State::Read);
        QVERIFY2(r.problems.isEmpty(), qPrintable(r.problems.join('\n')));
        QCOMPARE(back.size(), std::size_t(2));
        QCOMPARE(back[0].Text, text);
        QCOMPARE(back[0].TextLength, std::int32_t(text.size()));
        QCOMPARE(back[1].Text, QByteArray("after it")); // the record after a long text is intact
        QCOMPARE(r.notes.isEmpty(), text.size() < 8000);
    }

    // Uses negative numbers and a date with a fraction, so that a lost sign or a rounded double
    // would show.
    void everyFieldRoundTrips()
    {
        QuoteRecord q = quoteWith("x");
        q.Source.assign("S");
        q.QuoteYear = -44;
        q.Rating = -1;
        q.IconIndex = -1;
        q.Language.assign("French");
        q.CopyrightDate = 40000.25;
        QuoteList back;
        ParseQuotes(SerializeQuotes({q}), back);
        // The image holds the fields and the length of the text but not its characters, so one
        // comparison covers the values set above.
        QCOMPARE(RecordImage::encode(back.at(0)), RecordImage::encode(q));
    }

    void zeroByteCutsTheText()
    {
        QuoteList back;
        // The explicit 12 (6 + 1 + 5) is needed because QByteArray would otherwise end the literal
        // at its zero byte.
        ParseQuotes(SerializeQuotes({quoteWith(QByteArray("before\0after", 12))}), back);
        QCOMPARE(back.at(0).Text, QByteArray("before"));
        // TextLength keeps the length stored in the file, so it can be larger than Text.size(),
        // here 12 against 6.
        QCOMPARE(back.at(0).TextLength, 12);
    }

    void deletedQuotationsAreNotWritten()
    {
        QuoteList list{quoteWith("one"), quoteWith("two"), quoteWith("three")};
        // The record stays in the list with its mark set; leaving it out is the work of
        // SerializeQuotes.
        list.edit(1).Deleted = 1;
        QuoteList back;
        ParseQuotes(SerializeQuotes(list), back);
        QCOMPARE(back.size(), std::size_t(2));
        QCOMPARE(back[0].Text, QByteArray("one"));
        QCOMPARE(back[1].Text, QByteArray("three"));
        // An empty list still gives a file: the header alone, which reads back as no quotations.
        QCOMPARE(SerializeQuotes({}).size(), 30);
    }

    void storedTombstonesLoadAsTombstones()
    {
        QuoteRecord dead = quoteWith("gone");
        dead.Deleted = 1;
        // Joined by hand because SerializeQuotes would leave the deleted record out. The reader
        // keeps such a record in the list, mark included, and counts it in the report.
        const QByteArray file =
            QByteArray(FileHeaders::Quotes21) + quoteEntry(dead) + quoteEntry(quoteWith("here"));
        QuoteList back;
        const FileReport r = ParseQuotes(file, back);
        QCOMPARE(back.size(), std::size_t(2));
        QCOMPARE(back[0].Deleted, std::uint8_t(1));
        QCOMPARE(r.tombstones, 1);
    }

    // Records of the older format end after 272 bytes, inside Edition. Fields beyond that point
    // read as zero or empty, and the text follows the shorter record directly.
    void oldFilesAreRead()
    {
        QuoteRecord q = quoteWith("Carpe diem.");
        q.Edition.assign("First edition"); // 13 characters: bytes 264..271 hold 7 of them
        q.Publisher.assign("never stored in old files");
        // A single short quotation: the whole file is far below 550 bytes.
        const QByteArray file = QByteArray(FileHeaders::Quotes20) + quoteEntry(q, 272);
        // Shows that the sample is small, so a file must not be refused merely for being shorter
        // than one current entry.
        QVERIFY(file.size() < 550);
        QuoteList back;
        const FileReport r = ParseQuotes(file, back);
        QCOMPARE(r.state, FileReport::State::Read);
        QCOMPARE(r.version, QStringLiteral("v2.0"));
        QVERIFY(r.problems.isEmpty());
        QCOMPARE(back.size(), std::size_t(1));
        QCOMPARE(back[0].Text, QByteArray("Carpe diem."));
        // The length byte still says 13: the characters past byte 271 read as zero.
        QCOMPARE(back[0].Edition.bytes(), QByteArray("First e") + QByteArray(6, '\0'));
        QVERIFY(back[0].Publisher.isEmpty());
        // The next save writes the current format.
        const QByteArray upgraded = SerializeQuotes(back);
        QCOMPARE(upgraded.left(30), QByteArray(FileHeaders::Quotes21));
        // Header, one full 520-byte record, the length, and the 11 characters of "Carpe diem.".
        QCOMPARE(upgraded.size(), 30 + 520 + 4 + 11);
    }

    void unreadableFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("part of a header") << QByteArray("Ovix - Pithbook v2.1");
        // Differs from the current header in one digit and carries a sound entry, so the header
        // alone must cause the refusal.
        QTest::newRow("newer version")
            << QByteArray("Ovix - Pithbook v2.2 - Quotes ") + quoteEntry(quoteWith("x"));
        QTest::newRow("foreign") << QByteArray(600, 'z');
        // The literal has 29 characters and the zero takes the place of the closing space, so the
        // header has its full 30 bytes but a wrong last one.
        QTest::newRow("zero inside header") << QByteArray("Ovix - Pithbook v2.1 - Quotes", 29) +
                                                   QByteArray(1, '\0') + quoteEntry(quoteWith("x"));
    }
    void unreadableFiles()
    {
        QFETCH(QByteArray, file);
        // Starts with a record in the list, since a failed parse must not clear or fill what the
        // caller holds.
        QuoteList list{quoteWith("kept")};
        const FileReport r = ParseQuotes(file, list);
        QCOMPARE(r.state, FileReport::State::Unreadable);
        QVERIFY(!r.problems.isEmpty());
        QCOMPARE(list.size(), std::size_t(1)); // the caller's list is untouched
    }

    void headerOnlyMeansNoQuotations()
    {
        // A successful read replaces the contents of the list instead of adding to them, even when
        // there is nothing to put in.
        QuoteList list{quoteWith("stale")};
        const FileReport r = ParseQuotes(QByteArray(FileHeaders::Quotes21), list);
        QCOMPARE(r.state, FileReport::State::Read);
        QVERIFY(list.empty());
    }

    void cutFilesKeepWhatCameBefore_data()
    {
        QTest::addColumn<int>("cut");     // bytes taken off the end
        QTest::addColumn<int>("records"); // records that come back
        QTest::addColumn<QByteArray>("lastText");
        // The last entry is the 520-byte record, 4-byte length and 10-byte text "0123456789".
        QTest::newRow("text cut") << 4 << 2 << QByteArray("012345");
        QTest::newRow("text gone") << 10 << 2 << QByteArray();
        QTest::newRow("length cut") << 12 << 2 << QByteArray();
        QTest::newRow("record cut") << 100 << 2 << QByteArray();
        QTest::newRow("one byte of record") << 533 << 2 << QByteArray();
    }
    void cutFilesKeepWhatCameBefore()
    {
        QFETCH(int, cut);
        QFETCH(int, records);
        QFETCH(QByteArray, lastText);
        QuoteRecord last = quoteWith("0123456789", 555);
        QByteArray file =
            QByteArray(FileHeaders::Quotes21) + quoteEntry(quoteWith("whole")) + quoteEntry(last);
        file.chop(cut);
        QuoteList back;
        const FileReport r = ParseQuotes(file, back);
        // A cut file counts as read; the loss shows through isDamaged(), not through the state.
        QCOMPARE(r.state, FileReport::State::Read);
        QVERIFY(r.isDamaged());
        QCOMPARE(int(back.size()), records);
        QCOMPARE(back[0].Text, QByteArray("whole"));
        QCOMPARE(back[1].Text, lastText);
        // Up to a cut of 12 all 520 bytes of the record survive, because 14 bytes follow them, so
        // the author must be right.
        if (cut <= 12)
            QCOMPARE(back[1].AuthorId, 555);
    }

    void negativeTextLengthReadsNoText()
    {
        // The image says 0 at offset 512 and the length after it says -5. TextLength must be -5,
        // so the later value wins. No text bytes are skipped, and the next entry starts right
        // after the length.
        const QByteArray file = QByteArray(FileHeaders::Quotes21) +
                                RecordImage::encode(quoteWith("")) + int32Bytes(-5) +
                                quoteEntry(quoteWith("next"));
        QuoteList back;
        const FileReport r = ParseQuotes(file, back);
        QCOMPARE(back.size(), std::size_t(2));
        QVERIFY(back[0].Text.isEmpty());
        QCOMPARE(back[0].TextLength, -5);
        QCOMPARE(back[1].Text, QByteArray("next"));
        QVERIFY(r.isDamaged());
    }

    // The file is read in pieces: whatever the piece size, every whole,
    // damaged or unreadable file reads exactly as its bytes parse in memory.
    void readingInPiecesMatchesTheBytes()
    {
        // Longer than the largest piece size named below, 4096, so the text has to be put together
        // from several pieces; being over 8000 bytes, it also brings a note into the comparison.
        QuoteRecord long_ = quoteWith(QByteArray(9000, 'L'), 101);
        const QByteArray whole = QByteArray(FileHeaders::Quotes21) + quoteEntry(quoteWith("one")) +
                                 quoteEntry(long_) + quoteEntry(quoteWith("three\0hidden"));
        QList<QByteArray> files = {
            QByteArray(),
            QByteArray("Ovix - Pithbook v2.1"),
            QByteArray(FileHeaders::Quotes21),
            whole,
            QByteArray(FileHeaders::Quotes20) + quoteEntry(quoteWith("old"), 272),
            QByteArray(FileHeaders::Quotes21) + RecordImage::encode(quoteWith("")) +
                int32Bytes(-5) + quoteEntry(quoteWith("next"))};
        for (int cut : {1, 4, 10, 13, 100, 533})
            files << whole.chopped(cut);
        QTemporaryDir dir;
        // 29 and 31 end just before and just after the 30-byte header, 520 and 524 match a record
        // without and with its length, and 1 splits every number.
        for (qint64 piece : {1, 3, 29, 31, 520, 524, 4096, 0}) {
            SetReadChunkForTesting(piece);
            for (int f = 0; f < files.size(); ++f) {
                QVERIFY(writeFile(dir.filePath("Quotes.pbd"), files[f]));
                QuoteList inMemory, inPieces;
                const FileReport a = ParseQuotes(files[f], inMemory);
                const FileReport b = LoadQuotes(dir.path(), inPieces);
                const QByteArray at =
                    "file " + QByteArray::number(f) + ", pieces of " + QByteArray::number(piece);
                QVERIFY2(a.state == b.state && a.problems == b.problems && a.notes == b.notes &&
                             a.records == b.records && a.fileSize == b.fileSize &&
                             a.version == b.version,
                         at);
                QVERIFY2(inMemory.size() == inPieces.size(), at);
                // The texts are compared separately because the images hold no more of them than
                // their length.
                for (std::size_t i = 0; i < inMemory.size(); ++i)
                    QVERIFY2(RecordImage::encode(inMemory[i]) == RecordImage::encode(inPieces[i]) &&
                                 inMemory[i].Text == inPieces[i].Text,
                             at + ", record " + QByteArray::number(qint64(i)));
            }
        }
        // The piece size is shared state that outlives this function, so it is set back before
        // other tests read files.
        SetReadChunkForTesting(0);
    }

    // Going through the file one record at a time, with or without the
    // texts, finds what loading it finds, at every piece size.
    void readingOneByOneMatchesTheLoad()
    {
        const QByteArray whole = QByteArray(FileHeaders::Quotes21) + quoteEntry(quoteWith("one")) +
                                 quoteEntry(quoteWith(QByteArray(9000, 'L'), 101)) +
                                 quoteEntry(quoteWith("three\0hidden"));
        QList<QByteArray> files = {
            QByteArray("Ovix - Pithbook v2.1"), whole,
            QByteArray(FileHeaders::Quotes20) + quoteEntry(quoteWith("old"), 272),
            QByteArray(FileHeaders::Quotes21) + RecordImage::encode(quoteWith("")) +
                int32Bytes(-5) + quoteEntry(quoteWith("next"))};
        for (int cut : {1, 4, 10, 13, 100, 533})
            files << whole.chopped(cut);
        QTemporaryDir dir;
        for (qint64 piece : {1, 29, 524, 4096, 0}) {
            SetReadChunkForTesting(piece);
            for (int f = 0; f < files.size(); ++f) {
                QVERIFY(writeFile(dir.filePath("Quotes.pbd"), files[f]));
                QuoteList loaded;
                const FileReport a = LoadQuotes(dir.path(), loaded);
                for (bool texts : {true, false}) {
                    QuoteList seen;
                    const FileReport b = ReadQuotesOneByOne(
                        dir.path(),
                        [&seen](const QuoteRecord& q, QByteArrayView text) {
                            // The text arrives as a separate view and the record's own Text is
                            // null. A failing QVERIFY returns from this callback, not from the
                            // test function, though the test is still marked as failed.
                            QVERIFY(q.Text.isNull());
                            seen.push_back(q);
                            // Copies the bytes out of the view, so that seen owns its texts when
                            // the comparison runs later.
                            seen.lastAppended().Text = text.toByteArray();
                        },
                        texts);
                    const QByteArray at = "file " + QByteArray::number(f) + ", pieces of " +
                                          QByteArray::number(piece) + (texts ? "" : ", no texts");
                    QVERIFY2(a.state == b.state && a.problems == b.problems && a.notes == b.notes &&
                                 a.records == b.records && a.tombstones == b.tombstones &&
                                 a.fileSize == b.fileSize && a.version == b.version &&
                                 a.path == b.path,
                             at);
                    // An unreadable file gives no records to compare; the matching reports are the
                    // whole check.
                    if (a.state != FileReport::State::Read)
                        continue;
                    QVERIFY2(seen.size() == loaded.size(), at);
                    for (std::size_t i = 0; i < seen.size(); ++i) {
                        // Without texts, the text is all that is missing.
                        QuoteRecord q = seen[i];
                        const bool textRight = q.Text == (texts ? loaded[i].Text : QByteArray());
                        // Encoding takes the length from Text, so the loaded text is put in before
                        // the images are compared. Whether the text itself was right is settled in
                        // the line above.
                        q.Text = loaded[i].Text;
                        QVERIFY2(textRight && q.TextLength == loaded[i].TextLength &&
                                     RecordImage::encode(q) == RecordImage::encode(loaded[i]),
                                 at + ", record " + QByteArray::number(qint64(i)));
                    }
                }
            }
        }
        SetReadChunkForTesting(0);
    }

    void savedFileIsFoundWhateverTheCaseOfItsName()
    {
        QTemporaryDir dir;
        QFile lower(dir.filePath("quotes.pbd"));
        QVERIFY(lower.open(QIODevice::WriteOnly));
        lower.write(QByteArray(FileHeaders::Quotes21) + quoteEntry(quoteWith("old")));
        // Closing writes out what QFile still buffers; until then LoadQuotes could find an
        // incomplete file.
        lower.close();

        QuoteList list;
        QCOMPARE(LoadQuotes(dir.path(), list).state, FileReport::State::Read);
        QCOMPARE(list.at(0).Text, QByteArray("old"));
        // Records are read through at() or [] and changed through edit().
        list.edit(0).Text = "new";
        QVERIFY(SaveQuotes(dir.path(), list).ok());
        // The existing file was replaced; no second file beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"quotes.pbd"});
        QuoteList again;
        LoadQuotes(dir.path(), again);
        QCOMPARE(again.at(0).Text, QByteArray("new"));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it. The guiless main runs the tests without a display.
QTEST_GUILESS_MAIN(TestQuotesFile)
#include "tst_quotesfile.moc"
