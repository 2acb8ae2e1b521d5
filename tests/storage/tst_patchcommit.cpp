// Changes made in place: a patch of the quotes and authors files, guarded by
// a rollback journal. On real files, the state a crash leaves at each step:
// a journal cut short, files half patched, an append torn, a commit record
// beside a journal; readers read the old or the new state, never a mix, and
// the next writer puts the old one back or completes the new.

#include "FileBytes.h"
#include "SmallFileSystem.h"
#include "storage/DatabaseCommit.h"
#include "storage/DatabaseDir.h"
#include "storage/DatabaseLock.h"

#include <QTemporaryDir>
#include <QTest>

namespace
{

QString quotesPath(const QString& dir)
{
    return DatabaseFilePath(dir, DbFile::Quotes);
}

QString authorsPath(const QString& dir)
{
    return DatabaseFilePath(dir, DbFile::Authors);
}

// The texts of the live quotations a reader gets, in order.
QList<QByteArray> liveTexts(const QString& dir)
{
    QList<QByteArray> texts;
    ReadQuotesOneByOne(dir, [&texts](const QuoteRecord& q, QByteArrayView text) {
        if (q.isLive())
            texts << text.toByteArray();
    });
    return texts;
}

QList<QByteArray> authorNames(const QString& dir)
{
    AuthorList authors;
    LoadAuthors(dir, authors);
    QList<QByteArray> names;
    for (int i = 0; i < authors.size(); ++i)
        if (authors[i].isLive())
            names << authors[i].Surname.bytes();
    return names;
}

// Three quotations of six-byte texts ("quote 0" ...) and Seneca: the first
// record starts at 30, each takes 520 + 4 + 7 bytes.
constexpr qint64 kEntry = 520 + 4 + 7;
qint64 entryAt(int i)
{
    return 30 + i * kEntry;
}

// Deletes quotation 1 in place, rewrites quotation 2's text ("quote 2" ->
// "QUOTE 2"), appends one and renames the author: what a session's save does.
std::vector<DatabaseCommit::Patch> samplePatches(const QString& dir)
{
    DatabaseCommit::Patch quotes;
    quotes.file = DbFile::Quotes;
    quotes.expectedSize = QFileInfo(quotesPath(dir)).size();
    quotes.overwrites.emplace_back(entryAt(1), QByteArray(1, '\1'));
    quotes.overwrites.emplace_back(entryAt(2) + 524, QByteArray("QUOTE 2"));
    quotes.append = quoteEntry(quoteWith("appended"));
    DatabaseCommit::Patch authors;
    authors.file = DbFile::Authors;
    authors.expectedSize = QFileInfo(authorsPath(dir)).size();
    AuthorRecord renamed = authorWith(100, "Seneca the Younger");
    authors.overwrites.emplace_back(31 /* the header */, RecordImage::encode(renamed));
    return {quotes, authors};
}

const QList<QByteArray> kOldTexts{"quote 0", "quote 1", "quote 2"};
const QList<QByteArray> kNewTexts{"quote 0", "QUOTE 2", "appended"};

void applyPart(const QString& path, const std::vector<std::pair<qint64, QByteArray>>& writes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    for (const auto& [offset, bytes] : writes) {
        QVERIFY(f.seek(offset));
        QCOMPARE(f.write(bytes), bytes.size());
    }
}

} // namespace

class TestPatchCommit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QCOMPARE(QByteArray(FileHeaders::Authors).size(), 31); }

    void aPatchChangesOnlyWhatItNames()
    {
        QTemporaryDir tmp;
        QVERIFY(writeSampleDatabase(tmp.path(), 3));
        const QByteArray before = readFile(quotesPath(tmp.path()));
        QCOMPARE(liveTexts(tmp.path()), kOldTexts);
        const SaveResult r = DatabaseCommit::Commit(tmp.path(), {}, samplePatches(tmp.path()));
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(liveTexts(tmp.path()), kNewTexts);
        QCOMPARE(authorNames(tmp.path()), QList<QByteArray>{"Seneca the Younger"});
        const QByteArray after = readFile(quotesPath(tmp.path()));
        QCOMPARE(after.size(), before.size() + quoteEntry(quoteWith("appended")).size());
        QCOMPARE(after.left(entryAt(1)), before.left(entryAt(1)));
        QVERIFY(!QFileInfo::exists(QDir(tmp.path()).filePath(DatabaseCommit::JournalName)));
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files).size(), 3);
    }

    // Made for a file of another size (changed on disk since it was read):
    // refused, and nothing is touched.
    void aPatchForAnotherFileIsRefused()
    {
        QTemporaryDir tmp;
        QVERIFY(writeSampleDatabase(tmp.path(), 3));
        std::vector<DatabaseCommit::Patch> patches = samplePatches(tmp.path());
        patches[0].expectedSize -= 1;
        const QByteArray quotes = readFile(quotesPath(tmp.path()));
        const QByteArray authors = readFile(authorsPath(tmp.path()));
        QVERIFY(!DatabaseCommit::Commit(tmp.path(), {}, patches).ok());
        QCOMPARE(readFile(quotesPath(tmp.path())), quotes);
        QCOMPARE(readFile(authorsPath(tmp.path())), authors);
    }

    // A crash while the journal was written: it is cut at any length, the
    // files are untouched. Readers read them; the next writer drops the journal.
    void aJournalCutShortIsDropped()
    {
        QTemporaryDir tmp;
        QVERIFY(writeSampleDatabase(tmp.path(), 3));
        const QByteArray quotes = readFile(quotesPath(tmp.path()));
        std::vector<DatabaseCommit::Overlay> old;
        for (const DatabaseCommit::Patch& p : samplePatches(tmp.path())) {
            DatabaseCommit::Overlay o{p.file, p.expectedSize, {}};
            const QByteArray bytes = readFile(DatabaseFilePath(tmp.path(), p.file));
            for (const auto& [offset, b] : p.overwrites)
                o.regions.emplace_back(offset, bytes.mid(offset, b.size()));
            old.push_back(o);
        }
        const QByteArray journal = DatabaseCommit::JournalBytes(old);
        const QString journalPath = QDir(tmp.path()).filePath(DatabaseCommit::JournalName);
        for (qsizetype cut = 0; cut < journal.size(); cut += cut < 64 ? 1 : 97) {
            QVERIFY(writeFile(journalPath, journal.left(cut)));
            QCOMPARE(liveTexts(tmp.path()), kOldTexts);
            DatabaseCommit::Recover(tmp.path());
            QVERIFY(!QFileInfo::exists(journalPath));
            QCOMPARE(readFile(quotesPath(tmp.path())), quotes);
        }
    }

    // A crash while the files were patched: the journal is whole, any part of
    // the patch is done (the append torn anywhere). Readers read the old
    // state through the journal; the next writer puts it back byte for byte.
    void halfPatchedFilesAreRolledBack()
    {
        QTemporaryDir tmp;
        QVERIFY(writeSampleDatabase(tmp.path(), 3));
        const QByteArray quotes = readFile(quotesPath(tmp.path()));
        const QByteArray authors = readFile(authorsPath(tmp.path()));
        const std::vector<DatabaseCommit::Patch> patches = samplePatches(tmp.path());
        // The journal a commit writes, taken from a commit stopped right after it.
        std::vector<DatabaseCommit::Overlay> old;
        for (const DatabaseCommit::Patch& p : patches) {
            DatabaseCommit::Overlay o{p.file, p.expectedSize, {}};
            const QByteArray bytes = readFile(DatabaseFilePath(tmp.path(), p.file));
            for (const auto& [offset, b] : p.overwrites)
                o.regions.emplace_back(offset, bytes.mid(offset, b.size()));
            old.push_back(o);
        }
        const QString journalPath = QDir(tmp.path()).filePath(DatabaseCommit::JournalName);
        const QByteArray append = patches[0].append;
        for (const int overwritesDone : {0, 1, 2}) {
            for (const qsizetype appended :
                 {qsizetype(0), qsizetype(1), qsizetype(300), append.size() - 1, append.size()}) {
                QVERIFY(writeFile(journalPath, DatabaseCommit::JournalBytes(old)));
                std::vector<std::pair<qint64, QByteArray>> done(
                    patches[0].overwrites.begin(), patches[0].overwrites.begin() + overwritesDone);
                done.emplace_back(patches[0].expectedSize, append.left(appended));
                applyPart(quotesPath(tmp.path()), done);
                applyPart(authorsPath(tmp.path()), patches[1].overwrites);
                QCOMPARE(liveTexts(tmp.path()), kOldTexts);
                QCOMPARE(authorNames(tmp.path()), QList<QByteArray>{"Seneca"});
                DatabaseLock lock; // the next writer recovers as it takes the lock
                QCOMPARE(lock.lock(tmp.path()), DatabaseLock::Outcome::Locked);
                lock.unlock();
                QCOMPARE(readFile(quotesPath(tmp.path())), quotes);
                QCOMPARE(readFile(authorsPath(tmp.path())), authors);
                QVERIFY(!QFileInfo::exists(journalPath));
            }
        }
    }

    // A patch together with a file written anew: once the commit record is
    // there, the change is made. Readers read the new state, the next writer
    // completes it.
    void aRecordCommitsThePatch()
    {
        QTemporaryDir tmp;
        QVERIFY(writeSampleDatabase(tmp.path(), 3));
        FolderTree tree;
        Database db;
        db.buildDefaultTree();
        db.AddFolderNode(db.folders.firstNode(), "Added");
        const DatabaseCommit::Change folders{DbFile::Folders, [&](const QString& path) {
                                                 return SaveFolders(tmp.path(), db.folders, path);
                                             }};
        const SaveResult r =
            DatabaseCommit::Commit(tmp.path(), {folders}, samplePatches(tmp.path()));
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(liveTexts(tmp.path()), kNewTexts);
        const QByteArray quotes = readFile(quotesPath(tmp.path()));

        // The same moment again by hand: record and journal both there.
        const QString journalPath = QDir(tmp.path()).filePath(DatabaseCommit::JournalName);
        QVERIFY(writeFile(journalPath, DatabaseCommit::JournalBytes(
                                           {{DbFile::Quotes, 30, {{30, QByteArray(520, 'x')}}}})));
        const QString folderFile =
            QFileInfo(DatabaseFilePath(tmp.path(), DbFile::Folders)).fileName();
        QVERIFY(QFile::copy(DatabaseFilePath(tmp.path(), DbFile::Folders),
                            QDir(tmp.path()).filePath(folderFile + ".new")));
        QVERIFY(writeFile(QDir(tmp.path()).filePath(DatabaseCommit::RecordName),
                          "Pithbook commit 1\n" + folderFile.toUtf8() + ".new\t" +
                              folderFile.toUtf8() + "\n"));
        QCOMPARE(liveTexts(tmp.path()), kNewTexts); // not rolled back through the journal
        DatabaseCommit::Recover(tmp.path());
        QCOMPARE(readFile(quotesPath(tmp.path())), quotes);
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files).size(), 3);
    }

    // A disk that fills during the append: the old files, byte for byte.
    void aFullDiskLeavesTheOldFiles()
    {
        SmallFileSystem fs(1 << 20);
        if (!fs.isMounted())
            QSKIP("mounting a small file system needs the super-user");
        const QString dir = fs.filePath("db");
        QVERIFY(writeSampleDatabase(dir, 3));
        const QByteArray quotes = readFile(quotesPath(dir));
        std::vector<DatabaseCommit::Patch> patches = samplePatches(dir);
        patches[0].append = QByteArray(2 << 20, 'a'); // more than there is room for
        QVERIFY(fs.fill(64 * 1024));
        const SaveResult r = DatabaseCommit::Commit(dir, {}, patches);
        QVERIFY(!r.ok());
        QVERIFY2(r.error.contains("No space left on device"), qPrintable(r.error));
        QCOMPARE(readFile(quotesPath(dir)), quotes);
        QCOMPARE(QDir(dir).entryList(QDir::Files).size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestPatchCommit)
#include "tst_patchcommit.moc"
