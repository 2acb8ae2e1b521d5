/*
 * Runs `pithbook-cli print` as a separate process and judges it by exit status, messages and the
 * PDF it leaves. Tests that need a database write one into a temporary directory, mostly with
 * makeSample(), pass its path to cli() and then read the PDF back, either counting its page
 * objects or extracting its text with pdftotext. Directory listings and file contents taken before
 * a run are compared with those after it, because printing may only read the database and a
 * refused run may not leave anything behind.
 */
#include "FileBytes.h"
#include "storage/DatabaseDir.h"
#include "storage/StoredText.h"
#include "storage/TDateTime.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace
{

struct Run {
    int status = -1;
    QByteArray out, err;
};

// Runs pithbook-cli with no display at all: printing must not need one.
Run cli(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Without this, a platform such as offscreen set for the test run would hide a need for a
    // display. The rest of the environment is passed on.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(PITHBOOK_CLI), args);
    // The exit code means something only once the process has ended, so the wait comes before it
    // is read.
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// Counts page objects by searching the raw file, which works only while their dictionaries are not
// inside compressed streams. The lookahead leaves out the page tree node: one "/Type /Pages" and
// two "/Type /Page" give 2. Latin-1 turns each byte into one character, so binary parts do no
// harm.
int pdfPageCount(const QByteArray& pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return int(QString::fromLatin1(pdf).count(page));
}

// A file that cannot be opened reads as empty, so a PDF that was never written fails the header
// check or counts 0 pages.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file under `dir` with a digest of its bytes.
QMap<QString, QByteArray> snapshot(const QString& dir)
{
    QMap<QString, QByteArray> files;
    // Hidden files and subdirectories are included so that a leftover lock or temporary file shows
    // up as an extra key.
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[path] = QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha1);
    }
    return files;
}

// "Folder 1" with `many` quotations by Hugo, Poems with one by Smith.
void makeSample(const QString& dir, int many)
{
    QDir().mkpath(dir);
    Database db;
    db.buildDefaultTree();
    const std::int32_t poems = db.AddFolderNode(db.folders.firstNode(), "Poems");
    db.authors.append(authorWith(100, "Hugo", "Victor"));
    db.authors.append(authorWith(101, "Smith", "Ann"));
    // The second Smith makes the surname alone ambiguous, and Wilde below has no quotations;
    // printsAnAuthor() relies on both.
    db.authors.append(authorWith(102, "Smith", "Bob"));
    db.authors.append(authorWith(103, "Wilde", "Oscar"));
    for (int i = 0; i < many; ++i)
        db.quotes.push_back(quoteWith("Quotation " + QByteArray::number(i) +
                                          " that runs on for a while, long enough to take two "
                                          "lines of the page in the default body font.",
                                      100, 101));
    // Here 101 is the author number of Ann Smith; in the loop above, the 101 in last place is the
    // number of "Folder 1".
    db.quotes.push_back(quoteWith("A poem", 101, poems));
    QVERIFY(WriteDatabaseFiles(dir, db).ok());
}

} // namespace

class TestCliPrint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void printsAFolderAsPdf()
    {
        QTemporaryDir tmp;
        const QString db = tmp.filePath("db");
        makeSample(db, 120);
        const auto before = snapshot(db);
        const QString pdf = tmp.filePath("folder.pdf");
        // The folder is stored as "Folder 1"; the small letter checks that case does not matter.
        const Run r = cli(
            {"print", db, "--folder", "folder 1", "--pdf", pdf, "--year", "--rating", "--source"});
        QVERIFY2(r.status == 0, r.err.constData());
        const QByteArray bytes = readAll(pdf);
        QVERIFY(bytes.startsWith("%PDF-"));
        const int pages = pdfPageCount(bytes);
        // 120 quotations of about two lines each cannot fit on two pages, so this shows that the
        // text flows on to new ones. The message must then report the same count as the file.
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        QVERIFY2(r.out.contains(QByteArray("120 quotations on ") + QByteArray::number(pages)),
                 r.out.constData());
        // Reading only: the database is as it was, with no lock left behind.
        QCOMPARE(snapshot(db), before);
    }

    // Read back from the PDF: every script prints as itself (the fonts fall
    // back to one that has the characters), an author found by a name in
    // another script included.
    void printsEveryScript()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QTemporaryDir tmp;
        const QString dir = tmp.filePath("db");
        QDir().mkpath(dir);
        Database db;
        db.buildDefaultTree();
        const QStringList texts{QString::fromUtf8("γνῶθι σεαυτόν"),
                                QString::fromUtf8("Nic dwa razy się nie zdarza"),
                                QString::fromUtf8("Мне голос был"),
                                QString::fromUtf8("道可道，非常道")};
        const QStringList authors{QString::fromUtf8("Θαλῆς"), QString::fromUtf8("Szymborska"),
                                  QString::fromUtf8("Ахмат"), QString::fromUtf8("老子")};
        // Text i belongs to author 100 + i, in "Folder 1" (101). The last check relies on this
        // pairing.
        for (int i = 0; i < texts.size(); ++i) {
            AuthorRecord a = authorWith(100 + i, "");
            a.Surname.assignText(authors[i]);
            db.authors.append(a);
            db.quotes.push_back(quoteWith(StoredText::encode(texts[i]), 100 + i, 101));
        }
        QVERIFY(WriteDatabaseFiles(dir, db).ok());
        const QString pdf = tmp.filePath("all.pdf");
        Run r = cli({"print", dir, "--folder", "Folder 1", "--pdf", pdf});
        QVERIFY2(r.status == 0, r.err.constData());
        const auto textOf = [&pdftotext](const QString& file) {
            QProcess p;
            // The "-" makes pdftotext write to standard output instead of a file.
            p.start(pdftotext, {file, QStringLiteral("-")});
            p.waitForFinished(30000);
            return QString::fromUtf8(p.readAllStandardOutput());
        };
        const QString printed = textOf(pdf);
        // Each string must come out on one line to be found, so the samples are kept short.
        for (const QString& t : texts + authors)
            QVERIFY2(printed.contains(t), qPrintable(t + QStringLiteral(" in:\n") + printed));

        // Writes over the PDF of the first run, so an existing file outside the database is
        // replaced. texts[3] is the quotation of authors[3].
        r = cli({"print", dir, "--author", QString::fromUtf8("老子"), "--pdf", pdf});
        QVERIFY2(r.status == 0, r.err.constData());
        QVERIFY(textOf(pdf).contains(texts[3]));
    }

    void printsAnAuthor()
    {
        QTemporaryDir tmp;
        const QString db = tmp.filePath("db");
        makeSample(db, 3);
        const QString pdf = tmp.filePath("author.pdf");
        // The database path stands after the options here, and the surname is in small letters;
        // both must be accepted.
        Run r = cli({"print", "--author", "hugo", "--pdf", pdf, db, "--no-author"});
        QVERIFY2(r.status == 0, r.err.constData());
        QVERIFY(r.out.startsWith("3 quotations on 1 pages"));
        QCOMPARE(pdfPageCount(readAll(pdf)), 1);
        // Two Smiths: the first name tells them apart.
        r = cli({"print", db, "--author", "Smith", "--pdf", pdf});
        // An ambiguous name is refused, not settled by taking the first match, and the message
        // shows the form that settles it.
        QCOMPARE(r.status, 2);
        QVERIFY(r.err.contains("Surname, First name"));
        r = cli({"print", db, "--author", "Smith, Ann", "--pdf", pdf});
        QVERIFY2(r.status == 0, r.err.constData());
        QVERIFY(r.out.startsWith("1 quotations"));
        // An author with no quotations still gives a page.
        r = cli({"print", db, "--author", "Wilde", "--pdf", pdf});
        QCOMPARE(r.status, 0);
        QCOMPARE(pdfPageCount(readAll(pdf)), 1);
    }

    // A leading @ stands for the temporary directory, so "@db/out.pdf" becomes out.pdf inside the
    // database directory. Status 2 marks a request refused for what it asks, 1 a sound request
    // whose file cannot be created.
    void refusesWhatItCannotDo_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown folder") << QStringList{"--folder", "Nope", "--pdf", "@out"} << 2;
        QTest::newRow("unknown author") << QStringList{"--author", "Nobody", "--pdf", "@out"} << 2;
        QTest::newRow("no pdf") << QStringList{"--folder", "Poems"} << 2;
        QTest::newRow("folder and author")
            << QStringList{"--folder", "Poems", "--author", "Hugo", "--pdf", "@out"} << 2;
        QTest::newRow("unknown option")
            << QStringList{"--folder", "Poems", "--pdf", "@out", "--x"} << 2;
        QTest::newRow("unwritable")
            << QStringList{"--folder", "Poems", "--pdf", "@missing/out.pdf"} << 1;
        // Printing here would replace the quotations themselves with a PDF.
        QTest::newRow("over the quotes file")
            << QStringList{"--folder", "Poems", "--pdf", "@db/Quotes.pbd"} << 2;
        QTest::newRow("into the database directory")
            << QStringList{"--folder", "Poems", "--pdf", "@db/out.pdf"} << 2;
    }
    void refusesWhatItCannotDo()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QTemporaryDir tmp;
        const QString db = tmp.filePath("db");
        makeSample(db, 1);
        const QStringList dbFiles = QDir(db).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
        const QByteArray quotes = readFile(QDir(db).filePath("Quotes.pbd"));
        // QFETCH gives a local copy, so the paths can be filled in place. The "missing" directory
        // is never created, which is what makes that row unwritable.
        for (QString& a : args)
            if (a.startsWith('@'))
                a = tmp.filePath(a.mid(1));
        const Run r = cli(QStringList{"print", db} + args);
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.startsWith("pithbook-cli"), r.err.constData());
        // Nothing written, not even part of a file.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{"db"});
        // The listing finds added or removed files; an overwritten Quotes.pbd would keep its name,
        // so its bytes are compared as well.
        QCOMPARE(QDir(db).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), dbFiles);
        QCOMPARE(readFile(QDir(db).filePath("Quotes.pbd")), quotes);
    }

    void notADatabase()
    {
        QTemporaryDir tmp;
        // The directory exists but is empty, which counts as a failure to read (1), not as a wrong
        // argument (2).
        const Run r = cli({"print", tmp.path(), "--folder", "x", "--pdf", tmp.filePath("o.pdf")});
        QCOMPARE(r.status, 1);
        QVERIFY(!QFile::exists(tmp.filePath("o.pdf")));
    }

    void theOtherCommandsStillNeedNoGui()
    {
        QTemporaryDir tmp;
        makeSample(tmp.path(), 1);
        // cli() takes the display variables away here too, so check has to run without them.
        QCOMPARE(cli({"check", tmp.path()}).status, 0);
        const Run help = cli({"print", "--help"});
        QCOMPARE(help.status, 0);
        QVERIFY(help.out.startsWith("Usage: pithbook-cli print"));
        // Help that was asked for goes to standard output with status 0, and needs no database.
        QVERIFY(help.err.isEmpty());
    }
};

// Gives the test itself no GUI application. The command runs in its own process, so whatever it
// needs for drawing it must set up alone.
QTEST_GUILESS_MAIN(TestCliPrint)
#include "tst_cliprint.moc"
