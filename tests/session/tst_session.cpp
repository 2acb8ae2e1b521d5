/*
 * Runs DatabaseSession against real files in temporary directories, and checks both what it
 * reports and what is left on disk. A test usually writes a database with WriteDatabaseFiles,
 * opens it through startUp, changes records in db(), saves or switches, then reads the files back
 * apart from the session. Much of it concerns what must not be written: files that could not be
 * read, a database without its lock, one still being loaded, or anything on a full disk. The
 * session holds its lock from opening until it switches away or is destroyed, so the order in
 * which sessions live and die matters here.
 */
#include "FileBytes.h"
#include "SmallFileSystem.h"
#include "session/DatabaseSession.h"

#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/fsuid.h>
#include <sys/wait.h>

namespace
{
// Writes a database with the default folders, `quotes` quotations and one author, whose id 100 the
// tests avoid when they add their own. A QVERIFY that fails in here returns from this helper only;
// the test is marked as failed, but its next lines still run.
void makeDatabase(const QString& dir, int quotes = 1)
{
    QDir().mkpath(dir);
    Database db;
    db.buildDefaultTree();
    for (int i = 0; i < quotes; ++i)
        db.quotes.push_back(quoteWith("quote " + QByteArray::number(i)));
    db.authors.append(authorWith(100, "Seneca"));
    QVERIFY(WriteDatabaseFiles(dir, db).ok());
}

// Reads and writes files as an ordinary user would while it lives, so that
// permissions hold even for the super-user running the tests.
class OrdinaryUser
{
public:
    static constexpr uid_t Nobody = 65534;
    // setfsuid changes the identity used for file access alone and returns the former one. The
    // effective user stays the super-user, which is what lets the destructor change back. For
    // anyone else nothing is changed, and uid_t(-1) records that there is nothing to restore.
    OrdinaryUser() : m_was(::geteuid() == 0 ? ::setfsuid(Nobody) : uid_t(-1)) {}
    ~OrdinaryUser()
    {
        if (m_was != uid_t(-1))
            ::setfsuid(m_was);
    }

private:
    uid_t m_was;
};
} // namespace

class TestSession : public QObject
{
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
        // The new folder gets id 103, which is looked up by name after the start to show that the
        // stored tree was read and not built anew.
        db.AddFolderNode(db.folders.firstNode(), "Kept");
        db.authors.append(authorWith(100, "Seneca"));
        QVERIFY(WriteDatabaseFiles(dir, db).ok());
        QFile::remove(dir + "/Quotes.pbd");

        DatabaseSession session(tmp.filePath("Data"));
        session.startUp("Default");
        QCOMPARE(session.db().authors.size(), 1);
        QCOMPARE(session.db().FindFolderIdByName("Kept"), 103);
        // This save must write back the folders and authors that were read; an empty database
        // written here would wipe them out.
        QVERIFY(session.SaveDatabase().ok());
        Database back;
        ReadDatabaseFiles(dir, back);
        QCOMPARE(back.authors.size(), 1);
        // The two nodes of the default tree and "Kept".
        QCOMPARE(back.folders.nodeCount(), 3);
    }

    // With the folder file lost, new folders must not take the ids the
    // quotations still name.
    void lostFoldersDoNotLendTheirIds()
    {
        QTemporaryDir tmp;
        Database db;
        db.buildDefaultTree();
        // The quotation names folder 250, which the tree does not have; after the folder file is
        // lost, it is the only trace of that id.
        db.quotes.push_back(quoteWith("filed in 250", 100, 250));
        QVERIFY(WriteDatabaseFiles(tmp.path(), db).ok());
        writeFile(tmp.filePath("Categories.pbd"), "damaged");
        Database back;
        const DatabaseLoadReport r = ReadDatabaseFiles(tmp.path(), back);
        QVERIFY(r.defaultTree);
        // 250 + 1: the ids named by quotations count as taken. Counting from the default tree
        // alone would in time hand out 250 again, and the old quotation would turn up in an
        // unrelated folder.
        QCOMPARE(back.AddFolderNode(back.folders.firstNode(), "New"), 251);
    }

    void switchLetsViewsGoFirstAndSavesRecreateALostDirectory()
    {
        QTemporaryDir tmp;
        DatabaseSession session(tmp.filePath("Data"));
        session.startUp("Default");
        int released = 0;
        // No count in this test is 99, so a slot that was never called cannot pass for one that
        // saw the right number.
        std::size_t quotesWhenReleased = 99;
        // The count is read inside the slot because views still point at the old records at that
        // moment. Read after the switch, it would show those of "Other".
        QObject::connect(&session, &DatabaseSession::aboutToReplace, [&] {
            ++released;
            quotesWhenReleased = session.db().quotes.size();
        });
        session.db().quotes.push_back(quoteWith("still here"));
        // Removes the directory under the open session, lock file included; the save has to make
        // it again from the records in memory.
        QDir(tmp.filePath("Data/Default")).removeRecursively();
        QVERIFY(session.SaveDatabase().ok());
        QVERIFY(IsDatabaseDir(tmp.filePath("Data/Default")));

        QDir().mkpath(tmp.filePath("Data/Other"));
        Database other;
        other.buildDefaultTree();
        QVERIFY(WriteDatabaseFiles(tmp.filePath("Data/Other"), other).ok());
        QCOMPARE(session.SwitchDatabase("Other").outcome, DatabaseSession::SwitchOutcome::Switched);
        QCOMPARE(released, 1);
        QCOMPARE(quotesWhenReleased, std::size_t(1)); // told before the records were replaced
        // The name differs in case only and counts as the same database. Nothing is announced
        // either, so the views are not told to let go of records that stay.
        QCOMPARE(session.SwitchDatabase("other").outcome,
                 DatabaseSession::SwitchOutcome::SameDatabase);
        QCOMPARE(released, 1);
    }

    // A file that could not be read and of which no copy could be kept is
    // never written; the others are saved as usual.
    void unreadableFileWithoutCopyIsLeftAlone()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.filePath("Data/Default");
        makeDatabase(dir, 3);
        const QString quotes = dir + "/Quotes.pbd";
        const QByteArray before = readFile(quotes);
        // The temporary directory is private to its owner, so each level is opened to everybody.
        // The ordinary user can then reach the database and write beside the files, and only the
        // quotes file itself resists.
        QFile::setPermissions(tmp.path(), QFileDevice::Permissions(0x7777));
        QFile::setPermissions(tmp.filePath("Data"), QFileDevice::Permissions(0x7777));
        QFile::setPermissions(dir, QFileDevice::Permissions(0x7777));
        // Only the super-user can give the file away; when the test runs as somebody else, the
        // file already belongs to the user who will open it.
        QVERIFY(::chown(QFile::encodeName(quotes).constData(), OrdinaryUser::Nobody,
                        OrdinaryUser::Nobody) == 0 ||
                ::geteuid() != 0);
        // The owner may write but not read. The contents cannot be read and so not copied either,
        // while writing would succeed: it is the session that has to hold back, not the file
        // system.
        QFile::setPermissions(quotes, QFileDevice::WriteOwner); // mode 0200

        {
            // Declared before the session and so destroyed after it: closing the session also
            // happens as the ordinary user.
            OrdinaryUser user;
            DatabaseSession session(tmp.filePath("Data"));
            const DatabaseSession::StartUpResult r = session.startUp("Default");
            QVERIFY(r.opened);
            QVERIFY(r.report.quotes.isUnreadable());
            QVERIFY(r.report.quotes.keptCopy.isEmpty());
            QVERIFY(r.report.messages().join(' ').contains("untouched"));
            QVERIFY(session.filesLeftAlone().contains(DbFile::Quotes));
            session.db().authors.append(authorWith(101, "Added"));
            QVERIFY(session.SaveDatabase().ok());
        }
        // Without the right to read, the comparison would fail when the test does not run as the
        // super-user.
        QFile::setPermissions(quotes, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(readFile(quotes), before);
        AuthorList authors;
        LoadAuthors(dir, authors);
        // "Seneca" and "Added": the unreadable quotes file did not hold up the save of the
        // authors.
        QCOMPARE(authors.size(), 2);
    }

    // A file of a newer version on a disk with no room for its copy.
    void newerFileOnAFullDiskIsLeftAlone()
    {
        SmallFileSystem fs(1 << 20);
        if (!fs.isMounted())
            QSKIP("mounting a small file system needs the super-user");
        const QString dir = fs.filePath("Data/Default");
        makeDatabase(dir);
        // At 300 KB this file is three times the room that fill() leaves, so keeping a copy of it
        // must fail part of the way.
        const QByteArray newer =
            QByteArray("Ovix - Pithbook v3.0 - Quotes ") + QByteArray(300 * 1024, 'n');
        QVERIFY(writeFile(dir + "/Quotes.pbd", newer));
        QVERIFY(fs.fill(100 * 1024)); // room for the small files, not for the copy

        DatabaseSession session(fs.filePath("Data"));
        const DatabaseSession::StartUpResult r = session.startUp("Default");
        QVERIFY(r.report.quotes.isUnreadable());
        QVERIFY(r.report.quotes.keptCopy.isEmpty());
        session.db().authors.append(authorWith(101, "Added"));
        QVERIFY(session.SaveDatabase().ok());
        QCOMPARE(readFile(dir + "/Quotes.pbd"), newer);
        AuthorList authors;
        LoadAuthors(dir, authors);
        QCOMPARE(authors.size(), 2);
        // The open session still holds its lock file, so that is taken out of the list. The three
        // files left are the database's own; one more would be a piece of the failed copy or a
        // leftover of the save.
        QStringList files = QDir(dir).entryList(QDir::Files);
        files.removeAll(DatabaseLock::FileName);
        QCOMPARE(files.size(), 3);
    }

    // Every save of the program on a full disk: the files stay whole, the
    // open database stays open.
    void fullDiskSavesFailAndKeepTheDatabase()
    {
        SmallFileSystem fs(1 << 20);
        if (!fs.isMounted())
            QSKIP("mounting a small file system needs the super-user");
        makeDatabase(fs.filePath("Data/Default"), 20);
        makeDatabase(fs.filePath("Data/Other"), 1);
        DatabaseSession session(fs.filePath("Data"));
        QVERIFY(session.startUp("Default").opened);
        // Folders and quotations change together, so the first save has two files to write. The 50
        // texts of 1,000 bytes cannot fit into space that happens to be left over.
        session.db().AddFolderNode(session.db().folders.firstNode(), "Renamed");
        for (int i = 0; i < 50; ++i)
            session.db().quotes.push_back(quoteWith(QByteArray(1000, 'z')));
        // Taken after the start, so the lock file is in both listings and needs no exception.
        const auto before = directoryContents(session.directory());
        QVERIFY(fs.fill());

        const SaveResult folders = session.saveChanges();
        QVERIFY(!folders.ok());
        QCOMPARE(folders.error, QStringLiteral("No space left on device"));
        session.db().authors.append(authorWith(150, "Added on a full disk"));
        const SaveResult authors = session.saveChanges();
        QVERIFY(!authors.ok());
        QCOMPARE(authors.error, QStringLiteral("No space left on device"));
        QVERIFY(!session.SaveDatabase().ok());
        // A switch saves first and is given up when that fails; otherwise the unsaved records
        // would be replaced by those of the other database.
        QCOMPARE(session.SwitchDatabase("Other").outcome,
                 DatabaseSession::SwitchOutcome::SaveFailed);
        QCOMPARE(session.CurrentDatabaseName(), QStringLiteral("Default"));
        QCOMPARE(directoryContents(session.directory()), before);

        fs.unfill();
        // The switch itself writes all that the failed saves left behind; no save is asked for
        // beforehand.
        QCOMPARE(session.SwitchDatabase("Other").outcome, DatabaseSession::SwitchOutcome::Switched);
        Database back;
        ReadDatabaseFiles(fs.filePath("Data/Default"), back);
        // 20 from makeDatabase and the 50 added before the disk was full. The author added while
        // it was full is found as the last one.
        QCOMPARE(back.quotes.size(), std::size_t(70));
        QCOMPARE(back.FindAuthorById(150), back.authors.size() - 1);
    }

    // One program at a time has a database open; a lock left by a program
    // that died is taken over.
    void openDatabaseIsLocked()
    {
        QTemporaryDir tmp;
        makeDatabase(tmp.filePath("Data/Default"));
        makeDatabase(tmp.filePath("Data/Other"));
        // Held by pointer so that it can be closed in the middle of the test.
        auto first = std::make_unique<DatabaseSession>(tmp.filePath("Data"));
        QVERIFY(first->startUp("Default").opened);

        DatabaseSession second(tmp.filePath("Data"));
        const DatabaseSession::StartUpResult r = second.startUp("Default");
        QVERIFY(!r.opened);
        QCOMPARE(r.name, QStringLiteral("Default"));
        // Both sessions live in this process, so the holder named is the test itself: the lock
        // also keeps apart two sessions of one program.
        QVERIFY2(r.holder.contains(QString::number(QCoreApplication::applicationPid())),
                 qPrintable(r.holder));
        QVERIFY(second.startUp("Other").opened);
        const auto sw = second.SwitchDatabase("Default");
        QCOMPARE(sw.outcome, DatabaseSession::SwitchOutcome::InUse);
        QCOMPARE(second.CurrentDatabaseName(), QStringLiteral("Other"));
        // The refused switch just before must not have cost the second session its own lock:
        // "Other" is still taken.
        QCOMPARE(first->SwitchDatabase("Other").outcome, DatabaseSession::SwitchOutcome::InUse);

        first.reset(); // closing lets go
        QCOMPARE(second.SwitchDatabase("Default").outcome,
                 DatabaseSession::SwitchOutcome::Switched);
        // ... and the database switched away from is free again.
        DatabaseSession third(tmp.filePath("Data"));
        QVERIFY(third.startUp("Other").opened);
    }

    // A lock that cannot be had for a reason other than a live holder (here
    // its name is a symbolic link, which is never followed) is told; the
    // database opens, but nothing is written until the lock can be taken.
    void unlockedDatabaseIsNotSavedOver()
    {
        QTemporaryDir tmp;
        makeDatabase(tmp.filePath("Data/Default"));
        const QString lockPath = tmp.filePath("Data/Default/") + DatabaseLock::FileName;
        // The link points to a file that does not exist. Following it would create "elsewhere",
        // which is checked further down.
        QVERIFY(QFile::link(tmp.filePath("elsewhere"), lockPath));
        const QByteArray before = readFile(tmp.filePath("Data/Default/Quotes.pbd"));
        DatabaseSession session(tmp.filePath("Data"));
        // The signal comes during startUp, so the spy has to be there before.
        QSignalSpy told(&session, &DatabaseSession::lockFailed);
        QVERIFY(session.startUp("Default").opened);
        QCOMPARE(told.count(), 1);
        QVERIFY2(told[0][0].toString().contains("symbolic link"), qPrintable(told[0][0].toString()));
        session.db().quotes.push_back(quoteWith("not yet"));
        const SaveResult refused = session.saveChanges();
        QVERIFY(!refused.ok());
        QVERIFY2(refused.error.contains("could not be locked"), qPrintable(refused.error));
        QCOMPARE(readFile(tmp.filePath("Data/Default/Quotes.pbd")), before);
        QVERIFY(!QFileInfo::exists(tmp.filePath("elsewhere")));
        QVERIFY(QFile::remove(lockPath));
        QVERIFY(session.saveChanges().ok()); // the lock is taken at the save
        // A second lock on the same directory is refused, which shows that the save really took
        // the lock and did not just go ahead without it.
        DatabaseLock other;
        QCOMPARE(other.lock(tmp.filePath("Data/Default")), DatabaseLock::Outcome::InUse);
    }

    void lockOfADeadProgramIsTakenOver()
    {
        QTemporaryDir tmp;
        makeDatabase(tmp.filePath("Data/Default"));
        const QString lockPath = tmp.filePath("Data/Default/") + DatabaseLock::FileName;
        // The child leaves by _exit, which runs no destructors. QLockFile therefore does not
        // remove its file, and what stays behind names a process that is gone.
        const pid_t child = ::fork();
        if (child == 0) {
            QLockFile lock(lockPath);
            ::_exit(lock.tryLock(0) ? 0 : 1); // dies holding it
        }
        // Waiting is part of the set-up: until it is waited for, a dead child still exists as a
        // process, and its lock would look held. Exit status 0 says that the child did get the
        // lock.
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QVERIFY(QFileInfo::exists(lockPath));

        DatabaseSession session(tmp.filePath("Data"));
        QVERIFY(session.startUp("Default").opened);
        // The lock is no part of the database's size.
        QCOMPARE(session.DatabaseSize(), ScanDirectory(tmp.filePath("Data/Default")).totalSize);
        // Adds up the files afresh at each call, without the lock file, as a count independent of
        // ScanDirectory.
        const auto files = [&tmp] {
            qint64 size = 0;
            for (const QFileInfo& f : QDir(tmp.filePath("Data/Default")).entryInfoList(QDir::Files))
                size += f.fileName() == DatabaseLock::FileName ? 0 : f.size();
            return size;
        };
        QCOMPARE(session.DatabaseSize(), files());

        // A save (an import writes a whole collection at once) is measured again.
        const qint64 before = files();
        // The text alone adds 100,000 bytes and its record some more, so a size remembered from
        // the opening would be clearly wrong.
        session.db().quotes.push_back(quoteWith(QByteArray(100000, 'q')));
        QVERIFY(session.SaveDatabase().ok());
        QVERIFY(files() > before + 100000);
        QCOMPARE(session.DatabaseSize(), files());
    }

    // A large database tells how far it has been read; what is half read is
    // never saved, whatever asks for a save meanwhile (a signal, the tray).
    void progressWhileOpeningAndNoSaveMeanwhile()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.filePath("Data/Default");
        QDir().mkpath(dir);
        Database db;
        db.buildDefaultTree();
        for (int i = 0; i < 20000; ++i) // about 21 MB
            db.quotes.push_back(quoteWith(QByteArray(500, 'q')));
        QVERIFY(WriteDatabaseFiles(dir, db).ok());
        const auto before = directoryContents(dir);

        DatabaseSession session(tmp.filePath("Data"));
        QList<qint64> seen;
        // Starts as true so that the test also fails when the progress function is never called.
        bool savedMeanwhile = true;
        // Set before startUp, which calls it while reading. Both ways of saving are tried from
        // inside: if SaveDatabase is refused, the || goes on to saveChanges.
        session.setLoadProgress([&](qint64 done, qint64 total) {
            QCOMPARE(total, QFileInfo(dir + "/Quotes.pbd").size());
            seen << done;
            QVERIFY(session.isLoading());
            savedMeanwhile = session.SaveDatabase().ok() || session.saveChanges().ok();
        });
        QVERIFY(session.startUp("Default").opened);
        QVERIFY(!session.isLoading());
        // The file is a little over 20 MB: the steps at 8 and 16 MB are passed and 24 is not
        // reached, so there are two calls and none for the end of the file.
        QCOMPARE(seen.size(), 2); // every 8 MB
        QVERIFY(seen[0] > 0 && seen[0] < seen[1]);
        QVERIFY(!savedMeanwhile);
        QCOMPARE(session.db().quotes.size(), std::size_t(20000));
        auto after = directoryContents(dir);
        // `before` was taken when no session had been opened yet, so the lock file is the one
        // difference allowed.
        after.remove(DatabaseLock::FileName);
        QCOMPARE(after, before);
    }

    // The settings name the database; a name that would leave the data
    // directory is not followed.
    void nameFromSettingsIsChecked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<bool>("problem");
        QTest::newRow("plain") << "Mine"
                               << "Mine" << false;
        // No name is no mistake: the default database opens without a complaint, unlike the
        // refused names below, which open it too but report a problem.
        QTest::newRow("empty") << ""
                               << "Default" << false;
        QTest::newRow("parent") << "../escaped"
                                << "Default" << true;
        QTest::newRow("dot dot") << ".."
                                 << "Default" << true;
        QTest::newRow("absolute") << "/tmp/elsewhere"
                                  << "Default" << true;
        QTest::newRow("control") << "a\tb"
                                 << "Default" << true;
    }
    void nameFromSettingsIsChecked()
    {
        QFETCH(QString, name);
        QFETCH(QString, opened);
        QFETCH(bool, problem);
        QTemporaryDir tmp;
        DatabaseSession session(tmp.filePath("Data"));
        const DatabaseSession::StartUpResult r = session.startUp(name);
        QVERIFY(r.opened);
        QCOMPARE(session.CurrentDatabaseName(), opened);
        QCOMPARE(!r.nameProblem.isEmpty(), problem);
        // Saving makes sure that files exist, so a name that was followed after all would leave a
        // trace.
        QVERIFY(session.SaveDatabase().ok());
        QVERIFY(!QFileInfo::exists(tmp.filePath("escaped")));
        // "../escaped" would show up beside "Data", and ".." would put the database's files right
        // here, so the directory may hold "Data" and nothing else.
        QStringList inside = QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QCOMPARE(inside, QStringList{"Data"});
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
