// pithbook-cli's command line: how arguments are read and refused, the help
// of each command, the standard streams, init, and that the manual page and
// the shell completions know every command and option the program takes.

#include "CliRun.h"
#include "CommandLine.h"
#include "FileBytes.h"
#include "storage/DatabaseDir.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Runs the program with the given bytes on its standard input and collects both output streams.
// The environment applies to the child process alone, so a test can redirect its folders without
// touching its own.
Run cliWithInput(const QStringList& args, const QByteArray& input,
                 const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(PITHBOOK_CLI), args);
    p.write(input);
    // Sends end of file once the buffered input is written. Without it a command reading its input
    // to the end would wait until the timeout.
    p.closeWriteChannel();
    // A program that did not start, crashed or ran for over 60 seconds gives -1, which cannot be
    // mistaken for the statuses 0, 1 and 2 the tests expect. Whatever it printed is still returned
    // for the failure message.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return {-1, p.readAllStandardOutput(), p.readAllStandardError()};
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// Makes the database with the program's own init command, in a subdirectory that does not exist
// beforehand. Returns an empty string on failure, so callers check that before using the path, and
// tmp must outlive the database.
QString makeDatabase(const QTemporaryDir& tmp)
{
    const QString db = tmp.filePath(QStringLiteral("db"));
    const Run r = cli({QStringLiteral("init"), db});
    return r.status == 0 ? db : QString();
}

} // namespace

// The help and documentation tests take their expectations from CliCommands(), so a command or
// option added to that table is checked without a new row here.
class TestCliCommandLine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Usage errors are told in a line or two, with the command's name and where
    // its help is; the whole usage is never dumped on them.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // This directory does not exist, yet most rows using it expect 2, not 1: mistakes in the
        // arguments must be found before the database is looked for.
        const QString db = QStringLiteral("/nonexistent/db");
        QTest::newRow("unknown option") << QStringList{"add", "--bogus", db} << 2 << "'bogus'";
        QTest::newRow("option without value")
            << QStringList{"add", db, "--folder"} << 2 << "--folder";
        QTest::newRow("unknown command") << QStringList{"frobnicate", db} << 2 << "frobnicate";
        QTest::newRow("no directory") << QStringList{"check"} << 2 << "DB_DIR";
        QTest::newRow("two directories") << QStringList{"check", "/a", "/b"} << 2 << "DB_DIR";
        QTest::newRow("other format")
            << QStringList{"export", "--format=xml", db} << 2 << "json, csv and fortune";
        // The two spellings, "--text a" and "--text=b", must count as the same option.
        QTest::newRow("twice") << QStringList{"search", db, "--text", "a", "--text=b"} << 2
                               << "given twice";
        QTest::newRow("keep zero") << QStringList{"backup", "--keep=0", db} << 2 << "--keep";
        QTest::newRow("count zero") << QStringList{"random", db, "--count", "0"} << 2 << "--count";
        QTest::newRow("rating 500")
            << QStringList{"add", db, "--folder", "F", "--text", "x", "--rating=500"} << 2
            << "from 0 to 100";
        // The value starts with a dash and is a separate argument. It must be read as the rating
        // and refused for its range, not taken for an unknown option.
        QTest::newRow("rating -5")
            << QStringList{"add", db, "--folder", "F", "--text", "x", "--rating", "-5"} << 2
            << "from 0 to 100";
        QTest::newRow("folder and author")
            << QStringList{"print", db, "--folder", "F", "--author", "A", "--pdf", "x.pdf"} << 2
            << "one of them";
        QTest::newRow("init with both")
            << QStringList{"init", db, "--name", "x"} << 2 << "DB_DIR or --name";
        QTest::newRow("missing directory") << QStringList{"check", db} << 1 << "no such";
        // Both the directory and the import file are missing, and the message wanted is the one
        // about reading. Changing which of them import checks first could change it.
        QTest::newRow("missing import file")
            << QStringList{"import", db, "/nonexistent/q.csv", "--folder", "F", "--map", "0=text"}
            << 1 << "cannot read";
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        const Run r = cli(args);
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(message.toUtf8()), r.err.constData());
        QVERIFY2(r.err.count('\n') <= 2, r.err.constData());
        // Errors belong on the error stream alone, so that a pipe or redirected file receives
        // nothing.
        QVERIFY(r.out.isEmpty());
        // An unknown command has no help of its own to point to, and failures with status 1 are
        // not about usage, so neither is held to this.
        if (status == 2 && args.first() != QLatin1String("frobnicate"))
            QVERIFY2(r.err.contains("pithbook-cli " + args.first().toUtf8() + " --help"),
                     r.err.constData());
    }

    // Each command's help is its own, names all of its options and nothing
    // else's, and comes the same by "help CMD"; the overview lists every command.
    void eachCommandHasItsHelp()
    {
        const Run overview = cli({QStringLiteral("--help")});
        QCOMPARE(overview.status, 0);
        // Running without arguments is a usage error, unlike asking for the help.
        QCOMPARE(cli({}).status, 2);
        QSet<QByteArray> helps;
        for (const CliCommand& c : CliCommands()) {
            // The spaces around the name match it as an entry of the list, not as part of a longer
            // word.
            QVERIFY2(overview.out.contains("  " + c.name.toUtf8() + " "), qPrintable(c.name));
            const Run help = cli({c.name, QStringLiteral("--help")});
            QCOMPARE(help.status, 0);
            QCOMPARE(cli({QStringLiteral("help"), c.name}).out, help.out);
            QVERIFY(help.out.startsWith("Usage: pithbook-cli " + c.name.toUtf8()));
            for (const CliOption& o : c.options)
                QVERIFY2(help.out.contains("--" + o.name.toUtf8()), qPrintable(c.name + o.name));
            // A sample check that options do not leak into other commands' help. Only restore and
            // commands starting with b may mention --keep, so another command that gains the
            // option must be allowed here.
            QVERIFY2(!help.out.contains("--keep") || c.name.startsWith(QLatin1String("b")) ||
                         c.name == QLatin1String("restore"),
                     qPrintable(c.name));
            helps.insert(help.out);
        }
        // The set drops duplicates, so two commands printing identical help would make it smaller
        // than the table.
        QCOMPARE(helps.size(), CliCommands().size());
        const Run version = cli({QStringLiteral("--version")});
        QCOMPARE(version.status, 0);
        QVERIFY(version.out.startsWith("pithbook-cli " PITHBOOK_VERSION));
    }

    void initMakesAnEmptyDatabaseOnce()
    {
        QTemporaryDir tmp;
        const QString db = makeDatabase(tmp);
        QVERIFY(!db.isEmpty());
        QVERIFY(IsDatabaseDir(db));
        const Run check = cli({QStringLiteral("check"), db});
        QCOMPARE(check.status, 0);
        // Taken before the second init, to show that the refusal leaves the existing file
        // unchanged.
        const QByteArray quotes = readFile(DatabaseFilePath(db, DbFile::Quotes));
        const Run again = cli({QStringLiteral("init"), db});
        QCOMPARE(again.status, 1);
        QVERIFY(again.err.contains("already holds a database"));
        QCOMPARE(readFile(DatabaseFilePath(db, DbFile::Quotes)), quotes);
        // A quotation goes straight in.
        QCOMPARE(cli({"add", db, "--folder=Folder 1", "--text=First"}).status, 0);

        // By name: in the data folder the program lists its databases from.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the data folder into the temporary directory, so the named database neither lands
        // in nor clashes with the user's real ones.
        env.insert(QStringLiteral("XDG_DATA_HOME"), tmp.filePath(QStringLiteral("share")));
        const Run named = cliWithInput({"init", "--name", "Poetry"}, {}, env);
        QCOMPARE(named.status, 0);
        const QString expected = tmp.filePath(QStringLiteral("share/Pithbook/Data/Poetry"));
        QCOMPARE(named.out.trimmed(), expected.toUtf8());
        QVERIFY(IsDatabaseDir(expected));
        // Differs from "Poetry" only in case, which is enough to be refused. The next name is
        // refused because its slash would make it a path.
        QCOMPARE(cliWithInput({"init", "--name", "poetry"}, {}, env).status, 2); // taken
        QCOMPARE(cliWithInput({"init", "--name", "a/b"}, {}, env).status, 2);
    }

    // "-" stands for the standard input (import, add) and output (print).
    void dashIsAStandardStream()
    {
        QTemporaryDir tmp;
        const QString db = makeDatabase(tmp);
        QVERIFY(!db.isEmpty());
        // Column 0 is the text and column 1 the surname. Of the three lines the first is a header,
        // which leaves 2 quotations, and the quoted comma must not split the first of them.
        const Run imported =
            cliWithInput({"import", db, "-", "--folder", "Folder 1", "--map=0=text,1=surname"},
                         "Quote,Author\n\"Piped, quoted\",Seneca\nSecond,Seneca\n");
        QCOMPARE(imported.status, 0);
        QVERIFY2(imported.out.contains("2 quotation(s) imported"), imported.out.constData());
        // The year is negative and given as a separate argument, so it must not be read as an
        // option. The newline ending the piped text must be dropped, or the CSV line expected
        // below would break after "From a pipe".
        const Run added = cliWithInput({"add", db, "--folder", "Folder 1", "--text-file", "-",
                                        "--year", "-300", "--surname", "Plato"},
                                       "From a pipe\n");
        QCOMPARE(added.status, 0);
        const Run csv = cli({"export", db, "--format", "csv"});
        QVERIFY2(csv.out.contains("\"Piped, quoted\",Seneca"), csv.out.constData());
        QVERIFY2(csv.out.contains("From a pipe,Plato,Folder 1,,-300"), csv.out.constData());

        const Run pdf = cli({"print", db, "--folder", "Folder 1", "--pdf", "-"});
        QCOMPARE(pdf.status, 0);
        // The document must begin with the very first byte: a message printed to the same stream
        // would spoil the file for whoever receives it.
        QVERIFY(pdf.out.startsWith("%PDF-"));
        QVERIFY(pdf.out.trimmed().endsWith("%%EOF"));
        // Taking the dash for a file name would have left a file called "-" in the working
        // directory.
        QVERIFY(!QFileInfo::exists(QStringLiteral("-")));
    }

    // The manual page and both completions name every command and option.
    void documentsKnowEveryOption_data()
    {
        QTest::addColumn<QString>("file");
        // The documents are read from the source tree, so the manual page is checked as its
        // template and nothing needs to be installed.
        const QString share = QStringLiteral(PITHBOOK_SOURCE_DIR "/share/");
        QTest::newRow("manual page") << share + "man/pithbook-cli.1.in";
        QTest::newRow("bash") << share + "completions/pithbook-cli.bash";
        QTest::newRow("zsh") << share + "completions/_pithbook-cli";
    }
    void documentsKnowEveryOption()
    {
        QFETCH(QString, file);
        QString text = QString::fromUtf8(readFile(file));
        // Stops with the file's name when there is no text, instead of blaming the first command
        // for being absent.
        QVERIFY2(!text.isEmpty(), qPrintable(file));
        // The page writes \-\-keep where the search below looks for --keep.
        text.replace(QStringLiteral("\\-"), QStringLiteral("-")); // roff's dashes
        for (const CliCommand& c : CliCommands()) {
            // Word boundaries keep a longer word such as "address" from counting as "add". The
            // name goes into the pattern unescaped, so command names must not contain characters
            // special to regular expressions.
            QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(c.name))),
                     qPrintable(c.name));
            for (const CliOption& o : c.options)
                QVERIFY2(text.contains(QStringLiteral("--") + o.name),
                         qPrintable(c.name + QStringLiteral(" --") + o.name));
        }
    }
};

// No GUI application is needed even for the PDF test, because printing happens in the child
// process.
QTEST_GUILESS_MAIN(TestCliCommandLine)
#include "tst_clicommandline.moc"
