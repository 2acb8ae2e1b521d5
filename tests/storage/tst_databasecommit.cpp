// Saves of several files, all or nothing: what an interrupted commit leaves
// is read as one state and completed or undone by the next writer.

#include "FileBytes.h"
#include "storage/DatabaseCommit.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestDatabaseCommit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Cut after its record: readers see the new files, the next writer puts
    // them in place. Cut before: the old files stay and the new ones go.
    void interruptedCommits_data()
    {
        QTest::addColumn<bool>("recorded");
        QTest::newRow("after the record") << true;
        QTest::newRow("before the record") << false;
    }
    void interruptedCommits()
    {
        QFETCH(bool, recorded);
        QTemporaryDir tmp;
        QVERIFY(writeSampleDatabase(tmp.path(), 2));
        Database changed;
        ReadDatabaseFiles(tmp.path(), changed);
        changed.quotes.push_back(quoteWith("third"));
        changed.authors.append(authorWith(101, "Newman"));
        changed.quotes.lastAppended().AuthorId = 101;
        // What a commit writes before it renames anything.
        QVERIFY(SaveQuotes(tmp.path(), changed.quotes, tmp.filePath("Quotes.pbd.new")).ok());
        QVERIFY(SaveAuthors(tmp.path(), changed.authors, tmp.filePath("Authors.pbd.new")).ok());
        if (recorded)
            QVERIFY(writeFile(tmp.filePath(DatabaseCommit::RecordName),
                              "Pithbook commit 1\nQuotes.pbd.new\tQuotes.pbd\n"
                              "Authors.pbd.new\tAuthors.pbd\n"));
        const int expected = recorded ? 3 : 2;
        Database read;
        ReadDatabaseFiles(tmp.path(), read);
        QCOMPARE(read.liveQuoteCount(), expected);
        QCOMPARE(read.authors.size(), recorded ? 2 : 1);

        DatabaseCommit::Recover(tmp.path());
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"Authors.pbd", "Categories.pbd", "Quotes.pbd"}));
        Database after;
        ReadDatabaseFiles(tmp.path(), after);
        QCOMPARE(after.liveQuoteCount(), expected);
        QCOMPARE(after.authors.size(), recorded ? 2 : 1);
    }

    // The next writer removes what cut writes of this program leave, and
    // nothing a person put there.
    void leftoversAreRemovedAndNothingElse_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removed");
        QTest::newRow("commit's new file") << "Quotes.pbd.new" << true;
        QTest::newRow("atomic save's temporary") << "Authors.pbd.aB3xYz" << true;
        QTest::newRow("temporary of a new file") << "Categories.pbd.new.Qw12Er" << true;
        QTest::newRow("record's temporary") << "Pithbook.commit.Zz9aBc" << true;
        QTest::newRow("older restore's temporary") << ".Quotes.pbd.restoring" << true;
        QTest::newRow("lower-case names") << "quotes.pbd.new" << true;
        QTest::newRow("a sweep's file") << "Quotes.pbd.swept" << true;
        QTest::newRow("a sweep's temporary") << "Quotes.pbd.swept.xY7aBc" << true;
        QTest::newRow("a person's copy") << "Quotes.pbd.backup" << false;
        QTest::newRow("a kept unreadable copy") << "Quotes.pbd.unread-20260301-093005" << false;
        QTest::newRow("another file") << "notes.txt" << false;
    }
    void leftoversAreRemovedAndNothingElse()
    {
        QFETCH(QString, name);
        QFETCH(bool, removed);
        QTemporaryDir tmp;
        QVERIFY(writeSampleDatabase(tmp.path(), 1));
        QVERIFY(writeFile(tmp.filePath(name), "x"));
        DatabaseCommit::Recover(tmp.path());
        QCOMPARE(!QFileInfo::exists(tmp.filePath(name)), removed);
        for (const char* f : {"Quotes.pbd", "Authors.pbd", "Categories.pbd"})
            QVERIFY(QFileInfo::exists(tmp.filePath(f)));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseCommit)
#include "tst_databasecommit.moc"
