/*
 * Checks how author lists turn into the bytes of an authors file and back, and what a parse
 * reports on input that is whole, cut short, foreign or has repeated ids. Most tests build the
 * bytes by hand from the header and encoded records, parse them into an AuthorList, then compare
 * both the list and the returned FileReport. The last test goes through a real file in a temporary
 * directory and holds LoadAuthors to the result ParseAuthors gives for the same bytes.
 */
#include "FileBytes.h"

#include <QTemporaryDir>
#include <QTest>

class TestAuthorsFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void twoAuthorsRoundTripInOrder()
    {
        AuthorList list;
        list.append(authorWith(101, "Wilde", "Oscar"));
        AuthorRecord twain = authorWith(100, "Twain", "Mark");
        // A 255-byte value must come back whole, neither cut nor spilling into another field; the
        // comparison of encoded images below covers the rest of the record.
        twain.HomePage.assign(QByteArray(255, 'w'));
        list.append(twain);
        const QByteArray file = SerializeAuthors(list);
        // The 31-byte header and two records of 728 bytes: 31 + 2 * 728 = 1487.
        QCOMPARE(file.size(), 1487);
        QCOMPARE(file.left(31), QByteArray("Ovix - Pithbook v2.0 - Authors "));

        AuthorList back;
        const FileReport r = ParseAuthors(file, back);
        QCOMPARE(r.state, FileReport::State::Read);
        QCOMPARE(back.size(), 2);
        QCOMPARE(back[0].displayName(), QStringLiteral("Wilde, Oscar"));
        QCOMPARE(back[1].AuthorId, 100);
        QCOMPARE(back[1].HomePage.size(), 255);
        QCOMPARE(RecordImage::encode(back[1]), RecordImage::encode(twain));
    }

    void tombstones()
    {
        AuthorList list;
        list.append(authorWith(100, "Gone"));
        list.edit(0).Deleted = 1;
        QCOMPARE(SerializeAuthors(list).size(), 31); // all deleted: header only

        // A stored tombstone loads as one and is dropped by the next save.
        AuthorRecord dead = authorWith(100, "Gone");
        dead.Deleted = 1;
        // Put together by hand because SerializeAuthors leaves deleted authors out, so it could
        // not produce a file with a tombstone in it.
        const QByteArray file = QByteArray(FileHeaders::Authors) + RecordImage::encode(dead) +
                                RecordImage::encode(authorWith(101, "Here"));
        AuthorList back;
        QCOMPARE(ParseAuthors(file, back).tombstones, 1);
        // The tombstone keeps its place in the list and counts in its size, but a lookup by its id
        // finds nothing.
        QCOMPARE(back.size(), 2);
        QCOMPARE(back.FindAuthorById(100), -1);
        QCOMPARE(SerializeAuthors(back).size(), 31 + 728);
    }

    void headerOnlyAndForeignFiles()
    {
        AuthorList list;
        list.append(authorWith(100, "Kept"));
        // Parsing replaces what the list held: a readable file without records empties it.
        QCOMPARE(ParseAuthors(QByteArray(FileHeaders::Authors), list).state,
                 FileReport::State::Read);
        QCOMPARE(list.size(), 0);

        list.append(authorWith(100, "Kept"));
        // This header has the right length and room for one record follows, so only the version
        // differs. An unreadable file must leave the caller's list as it was.
        QCOMPARE(ParseAuthors(QByteArray("Ovix - Pithbook v2.1 - Authors ") + QByteArray(728, '\0'),
                              list)
                     .state,
                 FileReport::State::Unreadable);
        QCOMPARE(list.size(), 1);
    }

    void cutLastRecord_data()
    {
        QTest::addColumn<int>("keep"); // bytes of the second record present
        QTest::addColumn<int>("records");
        // A cut record still counts once its first 8 bytes are there; with 5 it is dropped. The
        // file is reported as damaged in each case.
        QTest::newRow("most of it") << 700 << 2;
        QTest::newRow("just its id") << 8 << 2;
        QTest::newRow("less than its id") << 5 << 1;
    }
    void cutLastRecord()
    {
        QFETCH(int, keep);
        QFETCH(int, records);
        const QByteArray file = QByteArray(FileHeaders::Authors) +
                                RecordImage::encode(authorWith(100, "Whole")) +
                                RecordImage::encode(authorWith(101, "Cut", "Short")).left(keep);
        AuthorList back;
        const FileReport r = ParseAuthors(file, back);
        QVERIFY(r.isDamaged());
        QCOMPARE(back.size(), records);
        QCOMPARE(back[0].Surname.bytes(), QByteArray("Whole"));
        if (records == 2) {
            QCOMPARE(back[1].AuthorId, 101);
            // Of the two rows that get here, 700 bytes include the surname and 8 do not, so the
            // missing field reads as empty.
            QCOMPARE(back[1].Surname.bytes(), keep >= 80 ? QByteArray("Cut") : QByteArray());
        }
    }

    void duplicateIdsAreReported()
    {
        const QByteArray file = QByteArray(FileHeaders::Authors) +
                                RecordImage::encode(authorWith(100, "A")) +
                                RecordImage::encode(authorWith(100, "B"));
        AuthorList back;
        const FileReport r = ParseAuthors(file, back);
        QCOMPARE(back.size(), 2);
        QCOMPARE(r.problems.size(), 1);
        QVERIFY(r.problems[0].contains("100"));
        QCOMPARE(back.FindAuthorById(100), 0); // first match wins
    }

    // The file is read in pieces: whatever the piece size, every whole,
    // damaged or unreadable file reads exactly as its bytes parse in memory.
    void readingInPiecesMatchesTheBytes()
    {
        AuthorRecord gone = authorWith(102, "Gone");
        gone.Deleted = 1;
        // The tombstone and the repeated id 100 give the reports a count and a problem to differ
        // in. The size is 31 + 3 * 728 = 2215 bytes.
        const QByteArray whole =
            QByteArray(FileHeaders::Authors) + RecordImage::encode(authorWith(100, "A", "Ann")) +
            RecordImage::encode(gone) + RecordImage::encode(authorWith(100, "B"));
        QList<QByteArray> files = {QByteArray(), QByteArray("Ovix - Pithbook"),
                                   QByteArray(FileHeaders::Authors), whole};
        // Cutting 727 leaves one byte of the third record, 728 ends exactly after the second, and
        // 730 cuts 2 bytes into the second.
        for (int cut : {1, 7, 100, 727, 728, 730})
            files << whole.chopped(cut);
        QTemporaryDir dir;
        // Pieces of 1 and 3 bytes split the header and the records, 31 and 728 are their exact
        // sizes, and 4096 is more than the largest file here.
        for (qint64 piece : {1, 3, 31, 728, 4096, 0}) {
            SetReadChunkForTesting(piece);
            for (int f = 0; f < files.size(); ++f) {
                QVERIFY(writeFile(dir.filePath("Authors.pbd"), files[f]));
                AuthorList inMemory, inPieces;
                const FileReport a = ParseAuthors(files[f], inMemory);
                const FileReport b = LoadAuthors(dir.path(), inPieces);
                const QByteArray at =
                    "file " + QByteArray::number(f) + ", pieces of " + QByteArray::number(piece);
                QVERIFY2(a.state == b.state && a.problems == b.problems && a.records == b.records &&
                             a.tombstones == b.tombstones && a.fileSize == b.fileSize &&
                             a.version == b.version,
                         at);
                // Must come before the loop, which indexes both lists by the size of the first.
                QVERIFY2(inMemory.size() == inPieces.size(), at);
                for (int i = 0; i < inMemory.size(); ++i)
                    QVERIFY2(RecordImage::encode(inMemory[i]) == RecordImage::encode(inPieces[i]),
                             at + ", record " + QByteArray::number(i));
            }
        }
        // The piece size outlasts this test, so it is set back to 0 for whatever loads next.
        SetReadChunkForTesting(0);
    }
};

QTEST_GUILESS_MAIN(TestAuthorsFile)
#include "tst_authorsfile.moc"
