/*
 * Runs the command-line program on databases built in temporary places and checks its exit status,
 * its two output streams and the bytes it leaves on disk. A case writes its files with the storage
 * code or by hand, damages, locks or crowds them where needed, and then calls cli(), which waits
 * for the separate process to end. The results are read back with ReadDatabaseFiles or compared
 * with a directoryContents taken beforehand. Status 0 means done, 1 a database or file that is
 * faulty or cannot be used, 2 wrong options. The cases share no state.
 */
#include "storage/StoredText.h"
#include "CliRun.h"
#include "FileBytes.h"
#include "SmallFileSystem.h"
#include "storage/DatabaseDir.h"
#include "storage/DatabaseLock.h"
#include "storage/TDateTime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Default tree plus Poems under the root, one author, two live quotations
// and one deleted.
void makeSample(const QString& dir)
{
    QDir().mkpath(dir);
    Database db;
    db.buildDefaultTree();
    // Names and texts are given in their stored form, one byte for each of these letters: \xE8 is
    // è and \xE9 is é. The export has to turn them into UTF-8.
    const std::int32_t poems = db.AddFolderNode(db.folders.firstNode(), "Po\xE8mes");
    AuthorRecord a = authorWith(100, "Hugo", "Victor");
    a.BirthDate = DateTimeValue::fromDate(QDate(1802, 2, 26));
    db.authors.append(a);
    QuoteRecord q = quoteWith("L'\xE9t\xE9.\r\nFin", 100, 101);
    // The first quotation is filed in two folders, Folder 1 in slot 0 and this one in slot 1, so
    // that tests can see more than one slot in use.
    q.FolderIds[1] = poems;
    q.DateAdded = DateTimeValue::fromQDateTime(QDateTime(QDate(2023, 3, 15), QTime(12, 0)));
    q.Rating = 90;
    q.Italic = 1;
    db.quotes.push_back(q);
    QuoteRecord gone = quoteWith("deleted", 100, 101);
    // The record is handed over for writing but does not reach the file: the files made here hold
    // two quotations, which is the number check and export report.
    gone.Deleted = 1;
    db.quotes.push_back(gone);
    db.quotes.push_back(quoteWith("second", 100, poems));
    QVERIFY(WriteDatabaseFiles(dir, db).ok());
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void exportGivesEveryLiveRecord()
    {
        QTemporaryDir tmp;
        makeSample(tmp.path());
        const Run r = cli({"export", "--format", "json", tmp.path()});
        QCOMPARE(r.status, 0);
        // Standard output must hold nothing but the JSON and standard error nothing at all, so
        // that a script can pass the output straight on.
        QVERIFY(r.err.isEmpty());
        QJsonParseError error;
        const QJsonObject root = QJsonDocument::fromJson(r.out, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        // The counter equals the highest folder id in use, here the 103 of the added folder.
        QCOMPARE(root["NextFolderId"].toInt(), 103);

        const QJsonArray folders = root["folders"].toArray();
        QCOMPARE(folders.size(), 1);
        // The folders are nested: one root, with Folder 1 and then the added folder in its
        // children. Index 1 is therefore the added one.
        const QJsonArray children = folders[0]["children"].toArray();
        QCOMPARE(children.size(), 2);
        QCOMPARE(children[1]["Name"].toString(), QString::fromUtf8("Poèmes"));
        QCOMPARE(children[1]["FolderId"].toInt(), 103);
        QCOMPARE(children[1]["Level"].toInt(), 1);
        QCOMPARE(children[1]["Expanded"].toBool(), true);

        const QJsonArray authors = root["authors"].toArray();
        QCOMPARE(authors.size(), 1);
        QCOMPARE(authors[0]["Surname"].toString(), QStringLiteral("Hugo"));
        QCOMPARE(authors[0]["BirthDate"].toString(), QStringLiteral("1802-02-26T00:00:00"));
        // An unset date is exported as an empty string. toString() would give the same for a key
        // that is absent, so it takes the key counts at the end of this case to show that the
        // field is there.
        QCOMPARE(authors[0]["DeathDate"].toString(), QString());

        const QJsonArray quotes = root["quotes"].toArray();
        QCOMPARE(quotes.size(), 2);
        const QJsonObject first = quotes[0].toObject();
        QCOMPARE(first["Text"].toString(), QString::fromUtf8("L'été.\r\nFin"));
        QCOMPARE(first["DateAdded"].toString(), QStringLiteral("2023-03-15T12:00:00"));
        // All ten folder slots are exported, the unused ones too, so a slot keeps its position in
        // the array.
        QCOMPARE(first["FolderIds"].toArray().size(), 10);
        QCOMPARE(first["FolderIds"].toArray()[1].toInt(), 103);
        QCOMPARE(first["Rating"].toInt(), 90);
        QCOMPARE(first["Italic"].toBool(), true);
        QCOMPARE(first["CopyrightDate"].toString(), QString());
        QCOMPARE(quotes[1]["Text"].toString(), QStringLiteral("second"));
        // Every field is there.
        QCOMPARE(first.keys().size(), 22);
        QCOMPARE(authors[0].toObject().keys().size(), 9);
    }

    // Every byte a text can hold comes out as the character it stands for,
    // escaped where JSON wants it.
    void exportEscapesEveryCharacter()
    {
        QTemporaryDir tmp;
        QByteArray all;
        // The loop starts at 1 and so makes a text of 255 bytes, with each value except zero once.
        for (int c = 1; c < 256; ++c)
            all += char(c);
        Database db;
        db.buildDefaultTree();
        db.authors.append(authorWith(100, "Quote\"Back\\slash\x7F\x80\x9F\xFF"));
        db.quotes.push_back(quoteWith(all));
        QVERIFY(WriteDatabaseFiles(tmp.path(), db).ok());
        const Run r = cli({"export", "--format", "json", tmp.path()});
        QCOMPARE(r.status, 0);
        QJsonParseError error;
        const QJsonObject doc = QJsonDocument::fromJson(r.out, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        // The parser undoes the JSON escapes, so what is left must equal the stored bytes decoded
        // by the program's own text code. This covers quotes, backslashes, control characters and
        // the upper half of the byte range in one comparison.
        QCOMPARE(doc["quotes"].toArray()[0].toObject()["Text"].toString(), StoredText::decode(all));
        QCOMPARE(doc["authors"].toArray()[0].toObject()["Surname"].toString(),
                 StoredText::decode("Quote\"Back\\slash\x7F\x80\x9F\xFF"));
        QVERIFY(!r.out.contains('\x01')); // control characters are escaped
    }

    void exportOfDamagedAndUnreadableDatabases()
    {
        QTemporaryDir tmp;
        makeSample(tmp.path());
        QByteArray quotes = readFile(tmp.filePath("Quotes.pbd"));
        // Losing three bytes at the end harms only the last quotation. The export names the file
        // on standard error, yet returns 0 and still gives both quotations.
        quotes.chop(3);
        writeFile(tmp.filePath("Quotes.pbd"), quotes);
        Run r = cli({"export", tmp.path()});
        QCOMPARE(r.status, 0);
        QVERIFY(r.err.contains("Quotes.pbd"));
        // No format was named in this call, so it also shows that JSON is what export writes by
        // default.
        QCOMPARE(QJsonDocument::fromJson(r.out).object()["quotes"].toArray().size(), 2);

        // No folders: the folder id counter still passes every id the
        // quotations name (one is filed in 5000).
        const QByteArray folders = readFile(tmp.filePath("Categories.pbd"));
        Database withFar;
        ReadDatabaseFiles(tmp.path(), withFar);
        withFar.quotes.push_back(quoteWith("far away", 100, 5000));
        // Only the quotes file is saved here. The folder file is then replaced by a bare header,
        // so 5000 is known from the quotation alone.
        QVERIFY(SaveQuotes(tmp.path(), withFar.quotes).ok());
        writeFile(tmp.filePath("Categories.pbd"), FileHeaders::Folders); // no folder
        r = cli({"export", tmp.path()});
        QCOMPARE(r.status, 0);
        // If the counter stayed below 5000, a folder made later could be given that id and would
        // suddenly contain this quotation.
        QVERIFY(QJsonDocument::fromJson(r.out).object()["NextFolderId"].toInt() >= 5000);
        writeFile(tmp.filePath("Categories.pbd"), folders);

        // A quotes file of another kind: nothing at all is written.
        writeFile(tmp.filePath("Quotes.pbd"), "not a quotes file at all, longer than a header");
        r = cli({"export", tmp.path()});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains("Quotes.pbd"));
        QVERIFY(r.out.isEmpty());

        // The quotes file is still unreadable at this point, yet the message has to name the
        // authors file. The same holds below, where that file is missing altogether.
        writeFile(tmp.filePath("Authors.pbd"), "not an authors file");
        r = cli({"export", tmp.path()});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains("Authors.pbd"));
        QVERIFY(r.out.isEmpty());

        QFile::remove(tmp.filePath("Authors.pbd"));
        r = cli({"export", tmp.path()});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains("Authors.pbd"));
    }

    // A damaged folder file can chain folders tens of thousands deep; export
    // and check must not run out of stack on it.
    void veryDeepFolderChains()
    {
        QTemporaryDir tmp;
        makeSample(tmp.path());
        QByteArray folders(FileHeaders::Folders);
        // Each record lies one level below the one before and so becomes its child. The ids run 0,
        // 101, 102 and on to 50099, the levels from 0 to 49999, and the deepest level must show up
        // in the export.
        for (int i = 0; i < 50000; ++i)
            folders += RecordImage::encode(folderRecord(i ? 100 + i : 0, "F", i));
        writeFile(tmp.filePath("Categories.pbd"), folders);
        Run r = cli({"export", tmp.path()});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.contains("\"Level\":49999"));
        // The closing brace shows that the output was written to its end and did not break off on
        // the way back up the chain.
        QVERIFY(r.out.trimmed().endsWith("}"));
        r = cli({"check", tmp.path()});
        QCOMPARE(r.status, 0);
    }

    void checkReportsWhatIsWrong()
    {
        QTemporaryDir tmp;
        makeSample(tmp.path());
        Run r = cli({"check", tmp.path()});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.contains("Quotes.pbd: v2.1"));
        QVERIFY(r.out.contains("2 record(s)"));
        QVERIFY(r.out.contains("All is well."));

        // A level jump and a duplicate author id.
        writeFile(tmp.filePath("Categories.pbd"),
                  foldersFile({folderRecord(0, "r", 0), folderRecord(101, "a", 1),
                               folderRecord(102, "deep", 4)}));
        writeFile(tmp.filePath("Authors.pbd"), QByteArray(FileHeaders::Authors) +
                                                   RecordImage::encode(authorWith(100, "A")) +
                                                   RecordImage::encode(authorWith(100, "B")));
        r = cli({"check", tmp.path()});
        QCOMPARE(r.status, 1);
        QVERIFY(r.out.contains("jumps from level 1 to level 4"));
        QVERIFY(r.out.contains("share the id 100"));

        // This header has the usual 30 bytes but an unknown version, so it is the version that
        // makes the file unreadable.
        writeFile(tmp.filePath("Quotes.pbd"), "Ovix - Pithbook v9.9 - Quotes ");
        r = cli({"check", tmp.path()});
        QCOMPARE(r.status, 1);
        QVERIFY(r.out.contains("Quotes.pbd: unreadable"));
        // Checking never writes: no copies appear.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files).size(), 3);
    }

    // Quotations naming an author or folders that are gone are counted,
    // live ones only, each once whatever its slots hold.
    void checkCountsQuotationsWithoutAuthorOrFolder()
    {
        QTemporaryDir tmp;
        makeSample(tmp.path()); // folders 0, 101, 102; author 100
        // Both of its folders are gone, but it must add only one to the count of unfiled
        // quotations.
        QuoteRecord twoGoneFolders = quoteWith("two gone folders", 100, 555);
        twoGoneFolders.FolderIds[1] = 556;
        QuoteRecord noSlots = quoteWith("no folder at all", 7, -1);
        // Slot 0 is empty and slot 2 names the root, id 0. Being filed in the root alone counts as
        // being in no folder.
        noSlots.FolderIds[2] = 0;
        QuoteRecord goneAndDeleted = quoteWith("deleted", 8, 555);
        goneAndDeleted.Deleted = 1;
        QuoteRecord oneGoneOneKept = quoteWith("filed after all", 9, 555);
        // The last of the ten slots names a folder that exists, so this one counts as filed. The
        // search must not stop at the missing folder in slot 0 or at an empty slot after it.
        oneGoneOneKept.FolderIds[9] = 101;
        QuoteList quotes{quoteWith("fine", 100, 101),
                         twoGoneFolders,
                         noSlots,
                         goneAndDeleted,
                         oneGoneOneKept,
                         quoteWith("unknown author", 7, 101)};
        QVERIFY(SaveQuotes(tmp.path(), quotes).ok());
        Run r = cli({"check", tmp.path()});
        QCOMPARE(r.status, 1); // a quotation without its author is a problem
        // Author 7 is named twice and author 9 once, which makes 3; author 8 is named only by the
        // deleted quotation. Unfiled are the one with two missing folders and the one with none,
        // which makes 2.
        QVERIFY2(r.out.contains("problem: 3 quotation(s) name an author id that no author has") &&
                     r.out.contains("note: 2 quotation(s) are filed in no existing folder\n"),
                 r.out.constData());
        // Upgrade gives them placeholder authors of their ids.
        QByteArray folders = readFile(tmp.filePath("Categories.pbd"));
        r = cli({"upgrade", tmp.path()});
        // Two placeholders for three quotations: one for id 7, which then has 2 quotations, and
        // one for id 9. No placeholder is made for the deleted quotation's id 8.
        QVERIFY2(r.status == 0 && r.out.contains("Made 2 placeholder author(s)"), r.out.constData());
        r = cli({"check", tmp.path()});
        QCOMPARE(r.status, 0);
        QVERIFY2(!r.out.contains("author id"), r.out.constData());
        Database repaired;
        ReadDatabaseFiles(tmp.path(), repaired);
        QCOMPARE(repaired.authors[repaired.FindAuthorById(7)].Surname.bytes(),
                 QByteArray("Unknown author 7"));
        QCOMPARE(repaired.authors[repaired.FindAuthorById(7)].QuoteCount, 2);
        QVERIFY(writeFile(tmp.filePath("Categories.pbd"), folders));

        // Without the folder file, the default tree's folders are the ones there are.
        writeFile(tmp.filePath("Categories.pbd"), "not a folder file");
        r = cli({"check", tmp.path()});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.out.contains("note: 2 quotation(s) are filed in no existing folder\n"),
                 r.out.constData());
        // Now 555 exists and 101 does not. The two quotations naming 555 count as filed, while the
        // two filed only in 101 join the one without a folder, which makes 3.
        writeFile(tmp.filePath("Categories.pbd"),
                  foldersFile({folderRecord(0, "r", 0), folderRecord(555, "back", 1)}));
        r = cli({"check", tmp.path()});
        QVERIFY2(r.out.contains("note: 3 quotation(s) are filed in no existing folder\n"),
                 r.out.constData());
    }

    // A text file larger than a quotation can hold is refused before it is
    // read (a sparse file: no disk or memory spent).
    // A pipe in a file's place is refused, not waited on for ever.
    void checkRefusesAPipe()
    {
        QTemporaryDir tmp;
        makeSample(tmp.path());
        // mkfifo fails when the name is taken, so the real file has to go first.
        QVERIFY(QFile::remove(tmp.filePath("Authors.pbd")));
        QCOMPARE(QProcess::execute("mkfifo", {tmp.filePath("Authors.pbd")}), 0);
        // Opening a pipe for reading blocks until something opens it for writing, so the kind of
        // file must be looked at before reading. A program that hung here would come back from
        // cli() with -1 after a minute.
        const Run r = cli({"check", tmp.path()});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.out.contains("It is not a regular file."), r.out.constData());
    }

    void addRefusesATextPastTheLimit()
    {
        QTemporaryDir tmp;
        makeSample(tmp.path());
        const QByteArray before = readFile(tmp.filePath("Quotes.pbd"));
        QFile big(tmp.filePath("big.txt"));
        // The cast keeps the product out of int: 2200 x 1024 x 1024 is 2,306,867,200, more than
        // the 2,147,483,647 an int can hold.
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(qint64(2200) * 1024 * 1024));
        big.close();
        const Run r = cli({"add", tmp.path(), "--folder", "Folder 1", "--text-file", big.fileName()});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("more than a quotation can hold"), r.err.constData());
        QCOMPARE(readFile(tmp.filePath("Quotes.pbd")), before);
    }

    void upgradeRewritesOldFiles()
    {
        QTemporaryDir tmp;
        makeSample(tmp.path());
        // A v2.0 file made by hand, with the old header and one entry in the old layout. The
        // storage code used elsewhere in these tests writes v2.1.
        writeFile(tmp.filePath("Quotes.pbd"),
                  QByteArray(FileHeaders::Quotes20) + quoteEntry(quoteWith("Old one"), 272));
        Run r = cli({"check", tmp.path()});
        QVERIFY(r.out.contains("Quotes.pbd: v2.0"));
        r = cli({"upgrade", tmp.path()});
        QCOMPARE(r.status, 0);
        const QByteArray now = readFile(tmp.filePath("Quotes.pbd"));
        QCOMPARE(now.left(30), QByteArray(FileHeaders::Quotes21));
        // The size shows that the entry was converted and not just given a new header: 30 bytes of
        // header, 520 + 4 for the entry and 7 for the text "Old one", 561 in all.
        QCOMPARE(now.size(), 30 + 520 + 4 + 7);
    }

    // A quotes file cut short is rewritten with what could be read, in the
    // one pass that counts it, and what it was survives in a copy.
    void upgradeKeepsACopyOfADamagedQuotesFile()
    {
        QTemporaryDir tmp;
        makeSample(tmp.path());
        const QByteArray cut = readFile(tmp.filePath("Quotes.pbd")).chopped(5);
        writeFile(tmp.filePath("Quotes.pbd"), cut);
        const Run r = cli({"upgrade", tmp.path()});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.err.contains("Quotes.pbd is damaged") &&
                     r.err.contains("a copy of the damaged file was kept as"),
                 r.err.constData());
        const QStringList copies =
            QDir(tmp.path()).entryList({QStringLiteral("Quotes.pbd.*")}, QDir::Files);
        // Exactly one copy, holding the damaged bytes as they were before the rewrite, so whatever
        // could not be read is still there to be looked at.
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readFile(tmp.filePath(copies.first())), cut);
        const Run checked = cli({"check", tmp.path()});
        QVERIFY2(checked.status == 0, checked.out.constData());
        QVERIFY2(r.out.contains("2 quotation(s)"), r.out.constData()); // the cut one as far as it goes
    }

    void upgradeRefusesUnreadableFiles()
    {
        QTemporaryDir tmp;
        makeSample(tmp.path());
        // The beginning looks familiar, but the version is one the program does not know.
        // Rewriting such a file would lose whatever the newer format holds.
        const QByteArray foreign = "Ovix - Pithbook v3.0 - Quotes and more";
        writeFile(tmp.filePath("Quotes.pbd"), foreign);
        const QByteArray folders = readFile(tmp.filePath("Categories.pbd"));
        const Run r = cli({"upgrade", tmp.path()});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains("nothing was written"));
        QCOMPARE(readFile(tmp.filePath("Quotes.pbd")), foreign);
        // The folder file was readable, yet it must not be rewritten either: all files have to be
        // accepted before the first one is written.
        QCOMPARE(readFile(tmp.filePath("Categories.pbd")), folders);
    }

    void upgradeOnAFullDiskWritesNothing()
    {
        SmallFileSystem fs(1 << 20);
        if (!fs.isMounted())
            QSKIP("mounting a small file system needs the super-user");
        const QString dir = fs.filePath("db");
        // The sample is written while there is still room. Only then is the disk filled, so the
        // upgrade is the first thing to run short.
        makeSample(dir);
        const auto before = directoryContents(dir);
        QVERIFY(fs.fill());
        const Run r = cli({"upgrade", dir});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("No space left on device"), r.err.constData());
        QCOMPARE(directoryContents(dir), before);
    }

    // Writing waits for the program that has the database open; reading does not.
    void upgradeRefusesALockedDatabase()
    {
        QTemporaryDir tmp;
        makeSample(tmp.path());
        DatabaseLock held;
        // The test process holds the lock and the program runs as another process, so this is a
        // real conflict between two programs. The message must name the holder's process id.
        QCOMPARE(held.lock(tmp.path()), DatabaseLock::Outcome::Locked);
        const auto before = directoryContents(tmp.path());
        const Run r = cli({"upgrade", tmp.path()});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("in use by") &&
                     r.err.contains(QByteArray::number(QCoreApplication::applicationPid())),
                 r.err.constData());
        QCOMPARE(directoryContents(tmp.path()), before);
        QCOMPARE(cli({"check", tmp.path()}).status, 0);
        QCOMPARE(cli({"export", tmp.path()}).status, 0);

        held.unlock();
        QCOMPARE(cli({"upgrade", tmp.path()}).status, 0);
        QVERIFY(!QFileInfo::exists(tmp.filePath(DatabaseLock::FileName))); // let go when done
    }

    // Adding files the quotation where the options say, links the author
    // found by name (A-Z case aside) or makes one, and stores lines with CR LF.
    void addFilesAQuotation()
    {
        QTemporaryDir tmp;
        makeSample(tmp.path());
        // The clock is read before the program starts, less two seconds, and again at the end,
        // plus two. DateAdded, set in the other process, has to lie between them.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
        // Folder and author names are given in another case than the stored ones and must still be
        // matched, è included. The year -50 must be taken as a value, although it begins like an
        // option.
        Run r = cli({"add", tmp.path(), "--folder", "FOLDER 1", "--folder", "po\u00E8mes", "--text",
                     "One\nTwo", "--surname", "HUGO", "--firstname", "victor", "--source", "Notes",
                     "--year", "-50", "--rating", "100", "--favourite"});
        QCOMPARE(r.status, 0);
        // Without a surname the quotation goes to an author called "Unknown", which is made
        // because the sample has none.
        r = cli({"add", tmp.path(), "--folder", "Folder 1", "--text", "Anon"});
        QCOMPARE(r.status, 0);
        // The directory may stand among the options as well as before them.
        r = cli({"add", "--text", "Be yourself", tmp.path(), "--surname", "Wilde", "--folder",
                 "Folder 1", "--folder", "Folder 1"});
        QCOMPARE(r.status, 0);

        Database db;
        ReadDatabaseFiles(tmp.path(), db);
        // Two live quotations from the sample and three added ones. Additions go to the end, so
        // they are found at 2, 3 and 4.
        QCOMPARE(db.quotes.size(), std::size_t(5)); // the deleted one was not written
        const QuoteRecord& hugo = db.quotes[2];
        QCOMPARE(hugo.Text, QByteArray("One\r\nTwo"));
        // The length counts the stored bytes after the line break has become CR LF: 3 + 2 + 3 = 8.
        QCOMPARE(hugo.TextLength, 8);
        QCOMPARE(hugo.FolderIds[0], 101);
        QCOMPARE(hugo.FolderIds[1], 103); // Po\xE8mes
        QCOMPARE(hugo.FolderIds[2], -1);
        QCOMPARE(hugo.AuthorId, 100);
        QCOMPARE(hugo.Source.bytes(), QByteArray("Notes"));
        QCOMPARE(hugo.QuoteYear, -50);
        QCOMPARE(hugo.Rating, 100);
        QCOMPARE(hugo.Favorite, 1);
        QCOMPARE(hugo.Reserved192[2], -1);
        const QDateTime added = DateTimeValue::toQDateTime(hugo.DateAdded);
        QVERIFY(added >= before && added <= QDateTime::currentDateTime().addSecs(2));
        // The count is raised by one and not worked out anew: the sample's own two quotations name
        // this author too, yet 0 becomes 1.
        QCOMPARE(db.authors[db.FindAuthorById(100)].QuoteCount, 1); // the sample's count was 0

        const AuthorRecord& unknown = db.authors[db.FindAuthorById(db.quotes[3].AuthorId)];
        QCOMPARE(unknown.Surname.bytes(), QByteArray("Unknown"));
        QCOMPARE(unknown.QuoteCount, 1);
        const QuoteRecord& wilde = db.quotes[4];
        QCOMPARE(wilde.FolderIds[1], -1); // the same folder twice is filed once
        const AuthorRecord& made = db.authors[db.FindAuthorById(wilde.AuthorId)];
        QCOMPARE(made.Surname.bytes(), QByteArray("Wilde"));
        QVERIFY(made.AuthorId != unknown.AuthorId && made.AuthorId != 100);
    }

    // Qt Test runs the case of the same name, without _data, once for each row. A row gives the
    // options after the directory, the expected status and a piece of the error message.
    void addRefusesAndChangesNothing_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("message");
        const QString text = QStringLiteral("--text");
        QTest::newRow("no folder") << QStringList{text, "x"} << 2 << QByteArray("--folder");
        QTest::newRow("unknown folder")
            << QStringList{"--folder", "Nowhere", text, "x"} << 2 << QByteArray("Nowhere");
        QTest::newRow("root folder")
            << QStringList{"--folder", "Pithbook", text, "x"} << 2 << QByteArray("root");
        QTest::newRow("no text") << QStringList{"--folder", "Folder 1"} << 2
                                 << QByteArray("--text");
        QTest::newRow("two texts")
            << QStringList{"--folder", "Folder 1", text, "a", text, "b"} << 2
            << QByteArray("given twice");
        QTest::newRow("year not a number")
            << QStringList{"--folder", "Folder 1", text, "x", "--year", "12.5"} << 2
            << QByteArray("--year");
        // 101 is the first value above the range and -5 lies below it. The upper end itself, 100,
        // is accepted in the case that adds three quotations.
        for (const char* rating : {"101", "500", "-5"})
            QTest::newRow(QByteArray("rating ") + rating)
                << QStringList{"--folder", "Folder 1", text, "x", "--rating", rating} << 2
                << QByteArray("from 0 to 100");
        QStringList eleven{text, "x"};
        // All eleven name the same folder. Twice the same folder is accepted elsewhere and filed
        // once, so the limit of 10 applies to the options as given, before repeats are dropped.
        for (int i = 0; i < 11; ++i)
            eleven << "--folder"
                   << "Folder 1";
        QTest::newRow("eleven folders") << eleven << 2 << QByteArray("at most 10");
        // The options are in order here and it is the file that fails, hence status 1 where the
        // other rows have 2.
        QTest::newRow("unreadable text file")
            << QStringList{"--folder", "Folder 1", "--text-file", "/nonexistent/q.txt"} << 1
            << QByteArray("cannot read");
    }
    // Quotations in any script go in with add, are found whatever their
    // case (and, when asked, their accents), and come out of the exports
    // and back in through the import unchanged.
    void everyScriptThroughTheCommandLine()
    {
        QTemporaryDir tmp;
        const QString db = tmp.filePath("db");
        makeSample(db);
        struct Entry {
            QString text, surname;
        };
        // The last text contains a character reference typed as plain text. It has to stay those
        // six characters all the way through and must not turn into the letter it names.
        const QList<Entry> entries{{QString::fromUtf8("γνῶθι σεαυτόν 😀"), QString::fromUtf8("Θαλής")},
                                   {QString::fromUtf8("Nic dwa razy się nie zdarza"), QString::fromUtf8("Szymborska")},
                                   {QString::fromUtf8("Мне голос был"), QString::fromUtf8("Блок")},
                                   {QString::fromUtf8("道可道，非常道 &#321;"), QString::fromUtf8("老子")}};
        for (const Entry& e : entries) {
            const Run r = cli({"add", db, "--folder", "Folder 1", "--text", e.text, "--surname", e.surname});
            QVERIFY2(r.status == 0, r.err.constData());
            QVERIFY2(QString::fromUtf8(r.out).contains(e.surname), r.out.constData());
        }
        // Returns only what search prints, so an empty string means that nothing was found.
        const auto found = [&](const QStringList& options) {
            const Run r = cli(QStringList{"search", db} + options);
            return QString::fromUtf8(r.out);
        };
        QVERIFY(found({"--text", QString::fromUtf8("ΣΕΑΥΤΌΝ")}).contains(entries[0].text));
        QVERIFY(found({"--surname", QString::fromUtf8("блок")}).contains(entries[2].text));
        // The stored text has "się", so "SIE" matches in case but not in the accent. It is found
        // only in the next search, where accents are ignored.
        QVERIFY(found({"--text", QString::fromUtf8("SIE NIE")}).isEmpty());
        QVERIFY(found({"--text", QString::fromUtf8("SIE NIE"), "--ignore-accents"}).contains(entries[1].text));
        QVERIFY(found({"--text", QStringLiteral("&#321;")}).contains(entries[3].text));

        const Run json = cli({"export", "--format", "json", db});
        QCOMPARE(json.status, 0);
        const Run csv = cli({"export", "--format", "csv", db});
        QCOMPARE(csv.status, 0);
        for (const Entry& e : entries) {
            QVERIFY(QString::fromUtf8(json.out).contains(e.text));
            QVERIFY(QString::fromUtf8(csv.out).contains(e.surname));
        }
        QVERIFY(!json.out.contains("&#") || json.out.contains("&#321;"));

        const QString again = tmp.filePath("again");
        QCOMPARE(cli({"init", again}).status, 0);
        // The output goes to the file as raw bytes, so the import gets exactly what the export
        // printed.
        QVERIFY(writeFile(tmp.filePath("all.csv"), csv.out));
        // The map says which column of the file is what: the first is the text, the second the
        // author.
        const Run imported = cli({"import", again, tmp.filePath("all.csv"), "--folder", "Folder 1",
                                  "--map", "0=text,1=author"});
        QVERIFY2(imported.status == 0, imported.err.constData());
        Database back;
        ReadDatabaseFiles(again, back);
        QStringList texts;
        for (const QuoteRecord& q : back.quotes)
            texts << StoredText::decode(q.Text);
        // The export also held the sample's two live quotations, so the four texts are looked for
        // among all that came back and not by position.
        for (const Entry& e : entries) {
            QVERIFY2(texts.contains(e.text), qPrintable(e.text));
            // Names are looked up in their stored form, so the surname is encoded first. A
            // negative index would mean that there is no such author.
            QVERIFY(back.FindAuthorByName(StoredText::encode(e.surname), QByteArray()) >= 0);
        }
    }

    // The export writes what references stand for, each as JSON holds it.
    void jsonWritesReferencesAsCharacters()
    {
        QTemporaryDir tmp;
        makeSample(tmp.path());
        Database db;
        ReadDatabaseFiles(tmp.path(), db);
        db.quotes.push_back(quoteWith("a&#0;b&#55296;c&#128512;&#38;#38;\xE9 &#169;", 100, 101));
        QVERIFY(WriteDatabaseFiles(tmp.path(), db).ok());
        const Run r = cli({"export", "--format", "json", tmp.path()});
        QCOMPARE(r.status, 0);
        // The raw output is compared, not the parsed one, because it matters here which characters
        // are escaped and which are written as they are.
        QVERIFY2(r.out.contains("\"a\\u0000b\\ud800c\xF0\x9F\x98\x80&#38;\xC3\xA9 &#169;\""),
                 r.out.constData());
    }

    void addRefusesAndChangesNothing()
    {
        QFETCH(QStringList, options);
        QFETCH(int, status);
        QFETCH(QByteArray, message);
        QTemporaryDir tmp;
        makeSample(tmp.path());
        // The contents are taken before the program runs, so the last check covers all files of
        // the directory, whichever option was at fault.
        const auto before = directoryContents(tmp.path());
        const Run r = cli(QStringList{"add", tmp.path()} + options);
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(message), r.err.constData());
        QCOMPARE(directoryContents(tmp.path()), before);
    }

    // A held lock or a full disk ends add with status 1 and leaves the directory as it was. The
    // same arguments succeed as soon as the lock is gone, so the refusal came from the lock alone.
    void addWaitsForTheProgramAndForRoom()
    {
        QTemporaryDir tmp;
        makeSample(tmp.path());
        DatabaseLock held;
        QCOMPARE(held.lock(tmp.path()), DatabaseLock::Outcome::Locked);
        const QStringList add{"add", tmp.path(), "--folder", "Folder 1", "--text", "x"};
        const auto before = directoryContents(tmp.path());
        Run r = cli(add);
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains("in use by"));
        QCOMPARE(directoryContents(tmp.path()), before);
        held.unlock();
        QCOMPARE(cli(add).status, 0);

        // Only this second half needs the rights to mount. A skip here comes after the checks on
        // the lock have already run.
        SmallFileSystem fs(1 << 20);
        if (!fs.isMounted())
            QSKIP("mounting a small file system needs the super-user");
        const QString dir = fs.filePath("db");
        makeSample(dir);
        const auto full = directoryContents(dir);
        QVERIFY(fs.fill());
        r = cli({"add", dir, "--folder", "Folder 1", "--text", "x"});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("No space left on device"), r.err.constData());
        QCOMPARE(directoryContents(dir), full);
    }
};

// Starts without a graphical application, so these tests need no display.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
