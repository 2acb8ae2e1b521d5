// The crash test: `pithbook-cli upgrade` rewriting a generated database is
// killed with SIGKILL at random moments; after each kill the database must
// check clean and export exactly as before. CI runs a few kills on a small
// database; by hand:
//   PITHBOOK_CRASH_RUNS=100 PITHBOOK_CRASH_QUOTES=100000 build/tst_crashupgrade
// (with QTEST_FUNCTION_TIMEOUT=7200000, as that takes longer than QtTest's
// five minutes); PITHBOOK_CRASH_SEED repeats a run's moments.

#include "DatabaseGenerator.h"
#include "storage/DatabaseDir.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

namespace
{

int setting(const char* name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

struct Run {
    int status = -1;
    QByteArray out, err;
};

Run cli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(PITHBOOK_CLI), args);
    p.waitForFinished(300000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// The live quotations in an export, counted by their text key.
int quotationsIn(const QByteArray& exported)
{
    return int(exported.count("\"Text\":"));
}

} // namespace

class TestCrashUpgrade : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void killedUpgradesLoseNothing()
    {
        const int runs = setting("PITHBOOK_CRASH_RUNS", 12);
        const int quotes = setting("PITHBOOK_CRASH_QUOTES", 10000);
        const quint32 seed = quint32(
            setting("PITHBOOK_CRASH_SEED", int(QRandomGenerator::global()->generate() >> 1)));
        QRandomGenerator random(seed);

        QTemporaryDir tmp;
        const QString dir = tmp.filePath("db");
        GeneratorOptions options;
        options.quotes = quotes;
        options.authors = std::max(10, quotes / 5);
        options.folders = std::max(10, quotes / 100);
        Database db;
        GenerateDatabase(db, options);
        QDir().mkpath(dir);
        QVERIFY(WriteDatabaseFiles(dir, db).ok());
        const QByteArray original = cli({"export", dir}).out;
        QCOMPARE(quotationsIn(original), quotes);

        // How long one whole upgrade takes sets the range of the kill moments.
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(cli({"upgrade", dir}).status, 0);
        const qint64 whole = std::max<qint64>(timer.elapsed(), 5);

        int killedMidway = 0, failures = 0, lost = 0;
        for (int i = 0; i < runs; ++i) {
            const int moment = int(random.bounded(quint32(whole + whole / 5)));
            QProcess upgrade;
            upgrade.start(QStringLiteral(PITHBOOK_CLI), {"upgrade", dir});
            QVERIFY(upgrade.waitForStarted());
            QThread::msleep(ulong(moment));
            if (upgrade.state() == QProcess::Running) {
                ::kill(pid_t(upgrade.processId()), SIGKILL);
                ++killedMidway;
            }
            upgrade.waitForFinished(300000);

            const Run check = cli({"check", dir});
            const QByteArray now = cli({"export", dir}).out;
            const bool whole = check.status == 0 && now == original;
            if (!whole) {
                ++failures;
                lost += std::max(0, quotes - quotationsIn(now));
                qWarning("run %d, killed after %d ms: check %d, export %s", i + 1, moment,
                         check.status, now == original ? "same" : "different");
            }
            if ((i + 1) % 10 == 0)
                qInfo("%d runs, %d failures", i + 1, failures);
        }
        const QStringList strays =
            QDir(dir).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("\\.pbd.+"));
        qInfo("%d quotations, one upgrade %lld ms; %d runs (%d killed while writing), %d "
              "failures, %d quotations lost; %d temporary files left by the kills; seed %u",
              quotes, whole, runs, killedMidway, failures, lost, int(strays.size()), seed);
        QCOMPARE(failures, 0);
        QCOMPARE(lost, 0);
        // A later upgrade runs clean over whatever the kills left behind.
        QCOMPARE(cli({"upgrade", dir}).status, 0);
        QCOMPARE(cli({"export", dir}).out, original);
    }
};

QTEST_GUILESS_MAIN(TestCrashUpgrade)
#include "tst_crashupgrade.moc"
