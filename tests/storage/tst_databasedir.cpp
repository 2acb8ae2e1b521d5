/*
 * Exercises saving, loading, listing, naming and rewriting of database directories against real
 * files. Most tests build a small database in a temporary directory, disturb it or the disk, call
 * one storage function and compare the bytes and the directory listing with what was there before.
 * Two means provoke write errors: a process-wide failure switch, which has to be off again before
 * an ordinary save, and a small mounted file system, which needs the super-user and is skipped
 * without it. The listing checks matter as much as the contents, since a stray temporary file
 * counts as a failure.
 */
#include "FileBytes.h"
#include "SmallFileSystem.h"
#include "storage/DatabaseDir.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// The quotes get the texts "text 0", "text 1" and so on, so a test can tell how many records and
// text bytes to expect.
void makeDatabase(const QString& dir, int quotes = 0)
{
    // The directory has to exist first, because a save into a missing one is refused. Parents are
    // created too, which lets callers pass a path with several new levels.
    QDir().mkpath(dir);
    Database db;
    db.buildDefaultTree();
    for (int i = 0; i < quotes; ++i)
        db.quotes.push_back(quoteWith("text " + QByteArray::number(i)));
    // A failed QVERIFY leaves just this helper: the calling test is marked as failed but runs on.
    QVERIFY(WriteDatabaseFiles(dir, db).ok());
}
} // namespace

class TestDatabaseDir : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and each data row. A check that fails returns
    // at once and can leave the failure switch on, so it is turned off here for the next test.
    void init() { SetWriteFailureAfterForTesting(-1); }

    void saveWritesExactlyTheThreeFiles()
    {
        QTemporaryDir tmp;
        Database db;
        db.buildDefaultTree();
        db.quotes.push_back(quoteWith("one"));
        db.authors.append(authorWith(100, "Seneca"));
        QCOMPARE(WriteDatabaseFiles(tmp.path(), db).state, SaveResult::State::Written);
        QStringList files = QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden);
        files.sort();
        QCOMPARE(files, (QStringList{"Authors.pbd", "Categories.pbd", "Quotes.pbd"}));
        QVERIFY(IsDatabaseDir(tmp.path()));

        Database back;
        const DatabaseLoadReport r = ReadDatabaseFiles(tmp.path(), back);
        QVERIFY(!r.anyUnreadable() && !r.anyDamaged() && !r.defaultTree);
        QCOMPARE(back.quotes.size(), std::size_t(1));
        QCOMPARE(back.authors.size(), 1);
        // The folder file holds "Folder 1" with id 101, so the counter comes back as 101.
        QCOMPARE(back.NextFolderId, 101); // 100 raised to the highest id in the file
        QCOMPARE(back.folders.nodeCount(), 2);
    }

    void missingDirectoryWritesNothing()
    {
        // A save must not create the directory itself: a mistyped or unmounted path would
        // otherwise quietly become a new database.
        QTemporaryDir tmp;
        Database db;
        db.buildDefaultTree();
        const SaveResult r = WriteDatabaseFiles(tmp.filePath("nowhere"), db);
        QCOMPARE(r.state, SaveResult::State::NoDirectory);
        QVERIFY(!QFileInfo::exists(tmp.filePath("nowhere")));
    }

    void failedWriteLeavesTheOldFileWhole()
    {
        QTemporaryDir tmp;
        makeDatabase(tmp.path(), 3);
        // The bytes are kept, not just the record count, so even a partial overwrite of the old
        // file would show.
        const QByteArray before = readFile(tmp.filePath("Quotes.pbd"));

        Database db;
        ReadDatabaseFiles(tmp.path(), db);
        for (int i = 0; i < 5000; ++i) // large enough to need several chunks
            db.quotes.push_back(quoteWith(QByteArray(600, 'q')));
        // The new texts alone take 5000 * 600 = 3,000,000 bytes, so a limit of 1,048,576 strikes
        // in the middle of the write, after some data has already gone out.
        SetWriteFailureAfterForTesting(1 << 20);
        const SaveResult r = SaveQuotes(tmp.path(), db.quotes);
        SetWriteFailureAfterForTesting(-1);
        QCOMPARE(r.state, SaveResult::State::Failed);
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(readFile(tmp.filePath("Quotes.pbd")), before);
        QStringList files = QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(files.size(), 3); // no temporary file left behind

        // SaveDatabase stops at the first failure: quotes and authors are not written.
        SetWriteFailureAfterForTesting(0);
        // With the limit at 0 the first write fails. The old authors are read here, before the
        // save, to compare with afterwards.
        const QByteArray authorsBefore = readFile(tmp.filePath("Authors.pbd"));
        // Without a new author, an authors file written by mistake could equal the old one byte
        // for byte and the check below would prove nothing.
        db.authors.append(authorWith(100, "New"));
        QCOMPARE(WriteDatabaseFiles(tmp.path(), db).state, SaveResult::State::Failed);
        SetWriteFailureAfterForTesting(-1);
        QCOMPARE(readFile(tmp.filePath("Authors.pbd")), authorsBefore);
    }

    // A really full disk: every save either writes its whole file or fails
    // with the system's reason, leaving the old file as it was and nothing
    // beside it. Without room at all every file fails; with a little room the
    // small folder file goes through and the quotes file fails part-way.
    void fullDiskKeepsTheOldFiles_data()
    {
        QTest::addColumn<QString>("save");
        QTest::addColumn<qint64>("leave");
        // Four kinds of save times two amounts of free space give eight rows; the row name tells
        // which combination failed.
        for (const char* save : {"folders", "quotes", "authors", "database"}) {
            QTest::newRow(QByteArray(save) + ", no room") << QString::fromLatin1(save) << qint64(0);
            QTest::newRow(QByteArray(save) + ", little room")
                << QString::fromLatin1(save) << qint64(48 * 1024);
        }
    }
    void fullDiskKeepsTheOldFiles()
    {
        QFETCH(QString, save);
        QFETCH(qint64, leave);
        // 2 << 20 is 2 MiB: room for the starting database, yet small enough to fill quickly.
        SmallFileSystem fs(2 << 20);
        if (!fs.isMounted())
            QSKIP("mounting a small file system needs the super-user");
        const QString dir = fs.filePath("db");
        // The starting database and its snapshot have to be made before the disk is filled, or
        // they would not fit themselves.
        makeDatabase(dir, 50);
        Database db;
        ReadDatabaseFiles(dir, db);
        for (int i = 0; i < 400; ++i) // about 400 KB more than the disk will take
            db.quotes.push_back(quoteWith(QByteArray(1000, 'a' + i % 26)));
        // Ids run from 100 to 399. The authors row with 48 KiB free is expected to fail too, so
        // these 300 records have to need more than that.
        for (int i = 0; i < 300; ++i)
            db.authors.append(authorWith(100 + i, "Author"));
        // The extra folder makes the new folder file differ from the old one, so the row where it
        // fits can tell a real save from none.
        db.AddFolderNode(db.folders.firstNode(), "Added");
        const auto before = directoryContents(dir);
        // From here on free space is what the row asks for: none, or 48 * 1024 = 49,152 bytes
        // against about 400,000 bytes of new quotes.
        QVERIFY(fs.fill(leave));

        SaveResult r;
        if (save == "folders")
            r = SaveFolders(dir, db.folders);
        else if (save == "quotes")
            r = SaveQuotes(dir, db.quotes);
        else if (save == "authors")
            r = SaveAuthors(dir, db.authors);
        else
            r = WriteDatabaseFiles(dir, db);

        const auto after = directoryContents(dir);
        QCOMPARE(after.keys(), before.keys()); // no temporary file left
        // The folders alone fit; the whole database does not, and then not
        // even its folders change: all or nothing.
        const bool foldersFit = leave > 0 && save == "folders";
        QCOMPARE(r.ok(), foldersFit);
        // The wording comes from the system, so this comparison depends on its messages being in
        // English.
        if (!r.ok())
            QCOMPARE(r.error, QStringLiteral("No space left on device"));
        // Going through the old names checks the untouched files as well: a failed save of one
        // file must not disturb the other two.
        for (const QString& name : before.keys()) {
            if (foldersFit && name == "Categories.pbd")
                QCOMPARE(after[name], SerializeFolders(db.folders));
            else
                QCOMPARE(after[name], before[name]);
        }
    }

    // A text whose length does not fit the file's 32 bits is refused before
    // anything is written (it would wrap and garble every later record).
    void textsPastTheFormatsLimitAreRefused()
    {
        QTemporaryDir tmp;
        makeDatabase(tmp.path(), 2);
        const auto before = directoryContents(tmp.path());
        Database db;
        ReadDatabaseFiles(tmp.path(), db);
        // The oversized text needs more than 2 GiB of memory just to exist. Running out of it says
        // nothing about the save, so the test is skipped instead of failed.
        try {
            // One byte past the limit is the smallest text that has to be refused.
            db.quotes.push_back(quoteWith(QByteArray(MaxQuoteTextBytes + 1, 'x')));
        } catch (const std::bad_alloc&) {
            QSKIP("not enough memory for a text of 2 GiB");
        }
        const SaveResult r = WriteDatabaseFiles(tmp.path(), db);
        QVERIFY(!r.ok());
        QVERIFY2(r.error.contains("longer than a quotation can hold"), qPrintable(r.error));
        QCOMPARE(directoryContents(tmp.path()), before);
    }

    void unwritableDirectoryIsAnError()
    {
        // /proc takes no new files, even for the super-user.
        QString error;
        QVERIFY(!WriteFileAtomically(QStringLiteral("/proc/pithbook-test.pbd"), "x", &error));
        QVERIFY(!error.isEmpty());
    }

    void unreadableFilesAreCopiedBeforeAnythingElse()
    {
        QTemporaryDir tmp;
        makeDatabase(tmp.path(), 2);
        // The version in the header is not one the reader takes, so the file counts as unreadable
        // as a whole, unlike the folder file below.
        const QByteArray foreign =
            QByteArray("Ovix - Pithbook v3.0 - Quotes ") + QByteArray(700, 'n');
        writeFile(tmp.filePath("Quotes.pbd"), foreign);
        QByteArray folders = readFile(tmp.filePath("Categories.pbd"));
        // Cutting the last 10 bytes keeps the header valid but breaks the end, which is reported
        // as damaged and not as unreadable.
        folders.chop(10);
        writeFile(tmp.filePath("Categories.pbd"), folders);

        Database db;
        // A fixed time makes the name of the copy predictable: 1 March 2026, 9:30:05 becomes the
        // suffix 20260301-093005. Passing a time is also what asks for copies.
        const QDateTime at(QDate(2026, 3, 1), QTime(9, 30, 5));
        const DatabaseLoadReport r = ReadDatabaseFiles(tmp.path(), db, at);
        QVERIFY(r.quotes.isUnreadable());
        QCOMPARE(r.quotes.keptCopy, tmp.filePath("Quotes.pbd.unread-20260301-093005"));
        QVERIFY(r.folders.isDamaged());
        QVERIFY(db.quotes.empty());
        QCOMPARE(readFile(r.quotes.keptCopy), foreign);
        QCOMPARE(readFile(r.folders.keptCopy), folders);
        const QStringList messages = r.messages();
        // One message for the quotes and one for the folders; the authors file was left intact and
        // adds none.
        QCOMPARE(messages.size(), 2);
        QVERIFY(messages.join(' ').contains(QFileInfo(r.quotes.keptCopy).fileName()));

        // The save that follows replaces the file; the copy survives it.
        QVERIFY(WriteDatabaseFiles(tmp.path(), db).ok());
        QCOMPARE(readFile(r.quotes.keptCopy), foreign);

        // Without copies asked for, nothing is added to the directory.
        const int entries = QDir(tmp.path()).count();
        // The save above replaced the foreign file, so it is put back to give the reader something
        // unreadable again.
        writeFile(tmp.filePath("Quotes.pbd"), foreign);
        ReadDatabaseFiles(tmp.path(), db);
        QCOMPARE(int(QDir(tmp.path()).count()), entries);
    }

    void unreadableFolderFileGivesTheDefaultTree()
    {
        QTemporaryDir tmp;
        makeDatabase(tmp.path());
        writeFile(tmp.filePath("Categories.pbd"), "garbage");
        Database db;
        // A folder already in the object must vanish on loading. Two nodes afterwards show that
        // the default tree replaced it and was not added to it.
        db.folders.insert(nullptr, folderRecord(0, "From another database", 0));
        const DatabaseLoadReport r = ReadDatabaseFiles(tmp.path(), db);
        QVERIFY(r.defaultTree);
        QCOMPARE(db.folders.nodeCount(), 2);
        QCOMPARE(db.FindFolderName(101), QByteArray("Folder 1"));
        // The tree is built in memory here, which leaves the counter one past the highest id, 101;
        // reading the same tree from a file gives 101.
        QCOMPARE(db.NextFolderId, 102);
    }

    void databasesAreListedByName()
    {
        QTemporaryDir tmp;
        makeDatabase(tmp.filePath("poems"), 1);
        makeDatabase(tmp.filePath("Default"));
        makeDatabase(tmp.filePath("Zen"));
        makeDatabase(tmp.filePath("lowercase-files"));
        // Renaming to lower case checks that a directory is recognised by its file names whatever
        // their case, as on a case-sensitive file system these are different names.
        for (const char* name : {"Authors.pbd", "Categories.pbd", "Quotes.pbd"})
            QFile::rename(tmp.filePath(QStringLiteral("lowercase-files/") + name),
                          tmp.filePath(QStringLiteral("lowercase-files/") +
                                       QString::fromLatin1(name).toLower()));
        makeDatabase(tmp.filePath("broken"));
        // A directory with two of the three files is no database and must be missing from the
        // list, like the empty directory and the loose file.
        QFile::remove(tmp.filePath("broken/Authors.pbd"));
        QDir().mkpath(tmp.filePath("empty"));
        writeFile(tmp.filePath("loose.pbd"), "x");

        const auto list = ListDatabases(tmp.path());
        QStringList names;
        for (const auto& e : list)
            names << e.name;
        // The order ignores case. By character codes "Zen" would come before "lowercase-files".
        QCOMPARE(names, (QStringList{"Default", "lowercase-files", "poems", "Zen"}));
        // Index 2 is "poems" in the order just checked, so this line depends on that comparison
        // having passed.
        const DirectoryScan& poems = list[2].scan;
        QCOMPARE(poems.entries, 3);
        QCOMPARE(poems.totalSize, qint64(298 + 30 + 524 + 6 + 31));
        QVERIFY(poems.newestTime.isValid());
        QVERIFY(poems.newest > 40000);
    }

    void scanCountsSubdirectoriesAsEmptyEntries()
    {
        QTemporaryDir tmp;
        writeFile(tmp.filePath("a"), QByteArray(10, 'a'));
        QDir().mkpath(tmp.filePath("sub"));
        writeFile(tmp.filePath("sub/inner"), QByteArray(100, 'b'));
        // The subdirectory counts as an entry but adds no bytes: "a" and "sub" make 2, and the 100
        // bytes of "sub/inner" stay out of the 10.
        const DirectoryScan scan = ScanDirectory(tmp.path());
        QCOMPARE(scan.entries, 2);
        QCOMPARE(scan.totalSize, qint64(10));
        QCOMPARE(ScanDirectory(tmp.filePath("sub/none")).newest, 0.0);
    }

    // The quotes file written anew from itself holds what a load and a save
    // of it would write, and the one pass sees every record; when it cannot
    // be read, or the disk is full, the old file stays as it was and nothing
    // is left beside it.
    void rewritingTheQuotesFile()
    {
        QTemporaryDir tmp;
        const QByteArray foreign = "Ovix - Pithbook v3.0 - Quotes and more";
        QVERIFY(writeFile(tmp.filePath("Quotes.pbd"), foreign));
        FileReport read;
        // An empty function is allowed where the caller does not want to see the records. The
        // missing authors and folder files do not matter either.
        const SaveResult refused = RewriteQuotes(tmp.path(), {}, read);
        QVERIFY(!refused.ok());
        QVERIFY(read.isUnreadable());
        QCOMPARE(readFile(tmp.filePath("Quotes.pbd")), foreign);
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Quotes.pbd"});

        QuoteRecord gone = quoteWith("deleted");
        gone.Deleted = 1;
        // The deleted record is part of the file and has to survive the rewrite. The last text is
        // given its length of 8, since without it the byte array itself would end at the NUL.
        const QByteArray old = QByteArray(FileHeaders::Quotes20) +
                               quoteEntry(quoteWith("first"), 272) + quoteEntry(gone, 272) +
                               quoteEntry(quoteWith(QByteArray("cut\0here", 8)), 272);
        QVERIFY(writeFile(tmp.filePath("Quotes.pbd"), old));
        QuoteList loaded;
        // Loading has to come before the rewrite, which replaces the file; the loaded list then
        // serves as the expected result.
        QCOMPARE(LoadQuotes(tmp.path(), loaded).records, 3);
        QByteArrayList seen;
        // The text arrives as a view that owns no bytes, so it is copied before being kept beyond
        // the call.
        QVERIFY(RewriteQuotes(
                    tmp.path(), [&seen](const QuoteRecord&, QByteArrayView text) { seen << text.toByteArray(); },
                    read)
                    .ok());
        QCOMPARE(read.records, 3);
        QCOMPARE(seen, (QByteArrayList{"first", "deleted", "cut"})); // a text ends at a NUL
        QCOMPARE(readFile(tmp.filePath("Quotes.pbd")), SerializeQuotes(loaded));

        // The part that needs a mount stands last, so the checks above run for an ordinary user
        // too before the test is skipped.
        SmallFileSystem fs(2 << 20);
        if (!fs.isMounted())
            QSKIP("mounting a small file system needs the super-user");
        const QString dir = fs.filePath("db");
        makeDatabase(dir, 0);
        QuoteList big;
        for (int i = 0; i < 400; ++i)
            big.push_back(quoteWith(QByteArray(1000, char('a' + i % 26))));
        QVERIFY(SaveQuotes(dir, big).ok());
        const auto before = directoryContents(dir);
        // The new file is written beside the old one and needs room for a second copy: 400 texts
        // of 1000 bytes against 49,152 free bytes.
        QVERIFY(fs.fill(48 * 1024));
        const SaveResult full = RewriteQuotes(dir, {}, read);
        QVERIFY(!full.ok());
        QCOMPARE(full.error, QStringLiteral("No space left on device"));
        QCOMPARE(directoryContents(dir), before);
    }

    void newDatabaseNames_data()
    {
        QTest::addColumn<QString>("name");
        // The result travels as an int so that a mismatch is printed with both values.
        QTest::addColumn<int>("expected");
        QTest::newRow("fine") << "Poems" << int(NameCheck::Ok);
        QTest::newRow("fine with blanks around") << "  Poems  " << int(NameCheck::Ok);
        QTest::newRow("accents") << QString::fromUtf8("Poèmes") << int(NameCheck::Ok);
        QTest::newRow("blank") << "   " << int(NameCheck::Empty);
        QTest::newRow("empty") << "" << int(NameCheck::Empty);
        QTest::newRow("dot") << "." << int(NameCheck::Invalid);
        QTest::newRow("dot dot") << ".." << int(NameCheck::Invalid);
        QTest::newRow("slash") << "a/b" << int(NameCheck::Invalid);
        QTest::newRow("backslash") << "a\\b" << int(NameCheck::Invalid);
        QTest::newRow("control") << "a\tb" << int(NameCheck::Invalid);
        QTest::newRow("colon") << "a:b" << int(NameCheck::Invalid);
        QTest::newRow("too long") << QString(300, 'x') << int(NameCheck::Invalid);
        QTest::newRow("exists") << "Default" << int(NameCheck::Exists);
        // Names differing just in case count as taken even where the file system would allow both,
        // so a database directory stays unambiguous when moved to one that does not.
        QTest::newRow("exists other case") << "DEFAULT" << int(NameCheck::Exists);
        QTest::newRow("a plain file of that name") << "notes.txt" << int(NameCheck::Exists);
    }
    void newDatabaseNames()
    {
        QFETCH(QString, name);
        QFETCH(int, expected);
        QTemporaryDir tmp;
        QDir().mkpath(tmp.filePath("Default"));
        writeFile(tmp.filePath("notes.txt"), "x");
        QCOMPARE(int(CheckNewDatabaseName(tmp.path(), name)), expected);
    }

    void dataDirChoice()
    {
        QTemporaryDir tmp;
        // A directory given explicitly wins over the other choices, and the result ends in a slash
        // so that file names can be appended directly.
        QCOMPARE(DataDir(tmp.path(), tmp.filePath("elsewhere")), tmp.filePath("elsewhere") + '/');
        // The user's data location, even where the program's folder may be
        // written; beside the program only with the portable marker.
        QStandardPaths::setTestModeEnabled(true);
        // Test mode points the standard locations away from the user's real data. The temporary
        // directory is writable but has no marker yet, so the user's location has to be chosen.
        const QString user = DataDir(tmp.path());
        QCOMPARE(user, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/Pithbook/Data/"));
        QCOMPARE(DataDir(QStringLiteral("/proc")), user);
        QStandardPaths::setTestModeEnabled(false);
        // The marker is created after the calls above, as its presence alone changes the answer
        // for the same program folder.
        writeFile(QDir(tmp.path()).filePath(PortableMarker), "");
        QCOMPARE(DataDir(tmp.path()), tmp.filePath("Data") + '/');
    }
};

// The tests need no window system, so a plain core application is enough. The moc file is included
// below because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestDatabaseDir)
#include "tst_databasedir.moc"
