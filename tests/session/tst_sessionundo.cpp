#include "FileBytes.h"
#include "SmallFileSystem.h"
#include "session/DatabaseSession.h"

#include <QSignalSpy>
#include <QTest>

namespace
{

// The quotations as the quotes file on disk holds them.
QList<QByteArray> textsOnDisk(const QString& dir)
{
    Database db;
    ReadDatabaseFiles(dir, db);
    QList<QByteArray> out;
    for (const QuoteRecord& q : db.quotes)
        if (q.isLive())
            out << q.Text + '/' + QByteArray::number(q.Rating);
    return out;
}

} // namespace

// Undo and Redo through the session: the files follow each step at once.
class TestSessionUndo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void undoAfterASave()
    {
        QTemporaryDir tmp;
        QVERIFY(writeSampleDatabase(tmp.filePath("Default"), 3));
        DatabaseSession session(tmp.path());
        QVERIFY(session.startUp("Default").opened);
        QSignalSpy history(&session, &DatabaseSession::historyChanged);
        const QList<QByteArray> start = textsOnDisk(session.directory());

        session.db().quotes.edit(1).Rating = 70;
        session.noteChange(QStringLiteral("Rating"));
        QVERIFY(session.saveChanges().ok());
        const QList<QByteArray> rated = textsOnDisk(session.directory());
        QVERIFY(rated != start);
        QVERIFY(history.count() >= 1);
        QCOMPARE(session.history().undoName(), QStringLiteral("Rating"));

        QVERIFY(session.undo().ok());
        QCOMPARE(textsOnDisk(session.directory()), start);
        QVERIFY(session.redo().ok());
        QCOMPARE(textsOnDisk(session.directory()), rated);

        // A change made but not noted is a step of its own when saved.
        session.db().quotes.edit(0).Deleted = 1;
        QVERIFY(session.saveChanges().ok());
        QCOMPARE(session.history().undoName(), QStringLiteral("Change"));
        QCOMPARE(session.history().count(), 2);
        QVERIFY(session.undo().ok());
        QCOMPARE(textsOnDisk(session.directory()), rated);
    }

    // An undone deletion writes the record back where it was: the quotes
    // file is byte for byte what it was before (no sweep came between); after
    // a sweep it is written whole, in the list's order.
    void undoneDeletionKeepsItsPlace()
    {
        QTemporaryDir tmp;
        QVERIFY(writeSampleDatabase(tmp.filePath("Default"), 10));
        DatabaseSession session(tmp.path());
        QVERIFY(session.startUp("Default").opened);
        const QString quotesFile = session.directory() + "/Quotes.pbd";
        const QByteArray before = readFile(quotesFile);
        const QList<QByteArray> order = textsOnDisk(session.directory());
        session.db().quotes.edit(4).Deleted = 1;
        session.noteChange(QStringLiteral("Delete"));
        QVERIFY(session.saveChanges().ok());
        QVERIFY(readFile(quotesFile) != before);
        QVERIFY(session.undo().ok());
        QCOMPARE(readFile(quotesFile), before);

        for (int i : {1, 2, 3})
            session.db().quotes.edit(std::size_t(i)).Deleted = 1;
        session.noteChange(QStringLiteral("Delete 3"));
        QVERIFY(session.saveChanges().ok()); // a third of the file: swept
        QVERIFY(session.undo().ok());
        QCOMPARE(textsOnDisk(session.directory()), order);
    }

    // A save that failed on a full disk: the undo takes the change back in
    // the window; the files never held it and hold the same once there is
    // room again.
    void undoAfterAFailedSave()
    {
        SmallFileSystem fs(1 << 20);
        if (!fs.isMounted())
            QSKIP("mounting a small file system needs the super-user");
        QVERIFY(writeSampleDatabase(fs.filePath("Data/Default"), 20));
        DatabaseSession session(fs.filePath("Data"));
        QVERIFY(session.startUp("Default").opened);
        const QString dir = session.directory();
        const QList<QByteArray> start = textsOnDisk(dir);
        const auto before = directoryContents(dir);
        QVERIFY(fs.fill());

        for (int i = 0; i < 20; ++i)
            session.db().quotes.push_back(quoteWith(QByteArray(2000, 'z')));
        session.noteChange(QStringLiteral("Import"));
        QVERIFY(!session.saveChanges().ok());
        QVERIFY(session.history().canUndo());
        session.undo(); // its own save may fail too: the disk is still full
        QCOMPARE(session.db().liveQuoteCount(), 20);
        QCOMPARE(directoryContents(dir), before);

        fs.unfill();
        QVERIFY(session.SaveDatabase().ok());
        QCOMPARE(textsOnDisk(dir), start);
        QVERIFY(session.redo().ok());
        QCOMPARE(textsOnDisk(dir).size(), 40);
    }

    // Another database, or the same read again, starts with no steps.
    void replacingForgets()
    {
        QTemporaryDir tmp;
        QVERIFY(writeSampleDatabase(tmp.filePath("Default"), 2));
        QVERIFY(writeSampleDatabase(tmp.filePath("Other"), 2));
        DatabaseSession session(tmp.path());
        QVERIFY(session.startUp("Default").opened);
        session.db().quotes.edit(0).Rating = 5;
        session.noteChange(QStringLiteral("Rating"));
        QVERIFY(session.history().canUndo());
        QCOMPARE(session.SwitchDatabase("Other").outcome, DatabaseSession::SwitchOutcome::Switched);
        QVERIFY(!session.history().canUndo() && !session.history().canRedo());
        QVERIFY(session.undo().ok()); // nothing to take back, nothing written
    }
};

QTEST_GUILESS_MAIN(TestSessionUndo)
#include "tst_sessionundo.moc"
