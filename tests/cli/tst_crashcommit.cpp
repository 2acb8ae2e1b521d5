// The writers killed at every step that changes the directory: strace
// injects SIGKILL at the n-th rename, link, unlink or fsync of `add`,
// `import` and `restore`, for n = 1, 2, ... until the command gets through.
// After each kill the next reader must see the old state or the new one,
// never a mix (every quotation's author there), and the next writer must
// complete or undo what was cut short and leave nothing behind.
// Skipped where strace is missing.

#include "CliRun.h"
#include "FileBytes.h"
#include "storage/Backups.h"
#include "storage/DatabaseDir.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace
{

void makeDatabase(const QString& dir)
{
    QVERIFY(writeSampleDatabase(dir, 20));
}

int liveQuotations(const QString& dir)
{
    Database db;
    ReadDatabaseFiles(dir, db);
    return db.liveQuoteCount();
}

// Runs pithbook-cli under strace with a kill at the n-th call of `syscall`;
// true when the kill came (the command did not get through).
bool runKilled(const QStringList& args, const QString& syscall, int n)
{
    QProcess p;
    p.start(QStringLiteral("strace"),
            QStringList{"-f", "-qq", "-o", "/dev/null", "-e", "trace=" + syscall, "-e",
                        QStringLiteral("inject=%1:signal=KILL:when=%2").arg(syscall).arg(n),
                        QStringLiteral(PITHBOOK_CLI)} +
                args);
    p.waitForFinished(60000);
    return p.exitCode() != 0;
}

} // namespace

class TestCrashCommit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
            QSKIP("needs strace");
    }

    void killedWritersLeaveOneState_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("syscall");
        for (const char* command : {"add", "import", "restore"})
            for (const char* syscall : {"rename", "linkat", "unlink", "fsync", "write", "ftruncate"})
                QTest::newRow(QByteArray(command) + " at " + syscall)
                    << QString::fromLatin1(command) << QString::fromLatin1(syscall);
    }
    void killedWritersLeaveOneState()
    {
        QFETCH(QString, command);
        QFETCH(QString, syscall);
        QTemporaryDir tmp;
        const QString source = tmp.filePath("source");
        makeDatabase(source);
        QVERIFY(writeFile(tmp.filePath("new.csv"),
                          "Quote,Author,Folder\n"
                          "\"One\",\"Newman, Ann\",Folder 1\n"
                          "\"Two\",\"Oldham, Bo\",Folder 1\n"));
        int completed = 0;
        for (int n = 1; n < 60 && completed == 0; ++n) {
            const QString db = tmp.filePath(QStringLiteral("db%1").arg(n));
            QVERIFY(QProcess::execute("cp", {"-a", source, db}) == 0);
            QStringList args;
            int before = 20, after = 0;
            if (command == "add") {
                args = {"add", db, "--folder", "Folder 1", "--text", "new", "--surname", "Newman"};
                after = 21;
            } else if (command == "import") {
                args = {"import", db, tmp.filePath("new.csv"), "--folder", "Folder 1",
                        "--map", "0=text,1=author"};
                after = 22;
            } else {
                // The backup holds 20; the database has one more when restored.
                QVERIFY(Backups::MakeBackup(db, 10, QDateTime(QDate(2026, 1, 1), QTime(9, 0))).ok);
                QCOMPARE(cli({"add", db, "--folder", "Folder 1", "--text", "later"}).status, 0);
                args = {"restore", db, "20260101-090000"};
                before = 21;
                after = 20;
            }
            if (!runKilled(args, syscall, n))
                completed = n;
            // The next reader: one state or the other, whole.
            const Run check = cli({"check", db});
            QVERIFY2(check.status == 0, qPrintable(QStringLiteral("killed at %1 %2:\n%3")
                                                       .arg(syscall)
                                                       .arg(n)
                                                       .arg(QString::fromUtf8(check.out))));
            const int seen = liveQuotations(db);
            QVERIFY2(seen == before || seen == after,
                     qPrintable(QStringLiteral("killed at %1 %2: %3 quotations")
                                    .arg(syscall)
                                    .arg(n)
                                    .arg(seen)));
            // The next writer completes or undoes it and leaves nothing behind.
            QCOMPARE(cli({"backup", db}).status, 0);
            QCOMPARE(liveQuotations(db), seen);
            QStringList left = QDir(db).entryList(QDir::AllEntries | QDir::Hidden |
                                                  QDir::NoDotAndDotDot);
            left.removeAll("backups");
            QCOMPARE(left, (QStringList{"Authors.pbd", "Categories.pbd", "Quotes.pbd"}));
        }
        QVERIFY2(completed > 0, "the command never got through");
        QVERIFY2(completed > 1, "no kill came before it got through");
    }
};

QTEST_GUILESS_MAIN(TestCrashCommit)
#include "tst_crashcommit.moc"
