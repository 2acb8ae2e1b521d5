#include "FileBytes.h"

#include <QTest>

class TestAuthorsFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void twoAuthorsRoundTripInOrder()
    {
        AuthorList list;
        list.append(authorWith(101, "Wilde", "Oscar"));
        TAuthorNodeData twain = authorWith(100, "Twain", "Mark");
        twain.HomePage.assign(QByteArray(255, 'w'));
        list.append(twain);
        const QByteArray file = SerializeAuthors(list);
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
        TAuthorNodeData dead = authorWith(100, "Gone");
        dead.Deleted = 1;
        const QByteArray file = QByteArray(FileHeaders::Authors) + RecordImage::encode(dead) +
                                RecordImage::encode(authorWith(101, "Here"));
        AuthorList back;
        QCOMPARE(ParseAuthors(file, back).tombstones, 1);
        QCOMPARE(back.size(), 2);
        QCOMPARE(back.FindAuthorById(100), -1);
        QCOMPARE(SerializeAuthors(back).size(), 31 + 728);
    }

    void headerOnlyAndForeignFiles()
    {
        AuthorList list;
        list.append(authorWith(100, "Kept"));
        QCOMPARE(ParseAuthors(QByteArray(FileHeaders::Authors), list).state,
                 FileReport::State::Read);
        QCOMPARE(list.size(), 0);

        list.append(authorWith(100, "Kept"));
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
};

QTEST_GUILESS_MAIN(TestAuthorsFile)
#include "tst_authorsfile.moc"
