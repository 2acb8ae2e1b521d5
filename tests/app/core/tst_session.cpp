/*
 * Checks that folders, authors and ids survive when files of a database are lost, and that
 * switching databases follows a fixed order. The tests write a database below a temporary
 * directory, remove or damage part of it, then load or save again and compare what came back.
 */
#include "FileBytes.h"
#include "app/core/DatabaseSession.h"

#include <QTemporaryDir>
#include <QTest>

class TestSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Folders renamed and authors saved before a crash, with no quotes file
    // yet, survive the next start and its save.
    void startWithoutQuotesFileKeepsTheOtherFiles()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.filePath("Data/Default");
        QDir().mkpath(dir);
        Database db;
        db.buildDefaultTree();
        db.AddFolderNode(db.folders.firstNode(), "Kept");
        db.authors.append(authorWith(100, "Seneca"));
        QVERIFY(SaveDatabase(dir, db).ok());
        // With the quotes file gone the folder and author files are still as saved, so the start
        // has to take them one by one.
        QFile::remove(dir + "/Quotes.pbd");

        DatabaseSession session(tmp.filePath("Data"));
        session.startUp("Default");
        QCOMPARE(session.db().authors.size(), 1);
        QCOMPARE(session.db().FindFolderIdByName("Kept"), 103);
        QVERIFY(session.SaveDatabase().ok());
        Database back;
        LoadDatabase(dir, back, false);
        QCOMPARE(back.authors.size(), 1);
        // The default tree's two nodes and "Kept". A start that built the tree anew would have
        // lost the third.
        QCOMPARE(back.folders.nodeCount(), 3);
    }

    // With the folder file lost, new folders must not take the ids the
    // quotations still name.
    void lostFoldersDoNotLendTheirIds()
    {
        QTemporaryDir tmp;
        Database db;
        db.buildDefaultTree();
        db.quotes.push_back(quoteWith("filed in 250", 100, 250));
        QVERIFY(SaveDatabase(tmp.path(), db).ok());
        writeFile(tmp.filePath("Categories.pbd"), "damaged");
        Database back;
        const DatabaseLoadReport r = LoadDatabase(tmp.path(), back, false);
        QVERIFY(r.defaultTree);
        // A default tree alone would hand out 103 next, as in the test above. The quotation filed
        // in 250 pushes the next id to 251.
        QCOMPARE(back.AddFolderNode(back.folders.firstNode(), "New"), 251);
    }

    void switchLetsViewsGoFirstAndSavesRecreateALostDirectory()
    {
        QTemporaryDir tmp;
        DatabaseSession session(tmp.filePath("Data"));
        session.startUp("Default");
        int released = 0;
        // 99 fits neither database, so a hook that never ran cannot pass for one that saw the
        // single quotation.
        std::size_t quotesWhenReleased = 99;
        session.setBeforeReplace([&] {
            ++released;
            quotesWhenReleased = session.db().quotes.size();
        });
        session.db().quotes.push_back(quoteWith("still here"));
        QDir(tmp.filePath("Data/Default")).removeRecursively();
        QVERIFY(session.SaveDatabase().ok());
        QVERIFY(IsDatabaseDir(tmp.filePath("Data/Default")));

        QDir().mkpath(tmp.filePath("Data/Other"));
        Database other;
        other.buildDefaultTree();
        QVERIFY(SaveDatabase(tmp.filePath("Data/Other"), other).ok());
        QCOMPARE(session.SwitchDatabase("Other").outcome, DatabaseSession::SwitchOutcome::Switched);
        QCOMPARE(released, 1);
        QCOMPARE(quotesWhenReleased, std::size_t(1)); // told before the records were replaced
        // A name differing only in case is the same database: nothing is replaced and the hook is
        // not called again.
        QCOMPARE(session.SwitchDatabase("other").outcome, DatabaseSession::SwitchOutcome::SameDatabase);
        QCOMPARE(released, 1);
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
