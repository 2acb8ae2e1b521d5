// The program killed with SIGKILL while it saves at its close: the database
// must check clean and export as before. CI kills a few closes of a small
// database; by hand (with QTEST_FUNCTION_TIMEOUT=7200000):
//   PITHBOOK_CRASH_RUNS=20 PITHBOOK_CRASH_QUOTES=100000 build/tst_crashclose

#include "FileBytes.h"
#include "storage/DatabaseDir.h"
#include "storage/DatabaseLock.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

namespace
{

// An unset, unreadable, zero or negative variable gives the fallback: PITHBOOK_CRASH_RUNS=0 still
// makes 4 runs.
int setting(const char* name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

// Output comes back as raw bytes, so two states of the database can be compared byte for byte.
QByteArray exportOf(const QString& dir, int* status = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(PITHBOOK_CLI), {"export", dir});
    p.waitForFinished(300000);
    if (status)
        *status = p.exitCode();
    return p.readAllStandardOutput();
}

int checkOf(const QString& dir)
{
    QProcess p;
    p.start(QStringLiteral(PITHBOOK_CLI), {"check", dir});
    p.waitForFinished(300000);
    return p.exitCode();
}

// Processor time the process used so far, in clock ticks.
qint64 cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The program's name stands in parentheses and may hold spaces or a ')' itself, so counting
    // starts after the last one. Element 0 is then the state letter, and 11 and 12 are the user
    // and system time.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

} // namespace

// Every launch works on the same directory, so each run opens what the kill before it left behind.
class TestCrashClose : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString dbDir() const { return m_tmp.filePath("Data/Default"); }

    void start(QProcess& p)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", m_tmp.filePath("config"));
        env.insert("XDG_RUNTIME_DIR", m_tmp.filePath("runtime"));
        // The key holds this test's process id, so two tests running at once pass different keys.
        env.insert(
            "PITHBOOK_INSTANCE_KEY",
            QStringLiteral("pithbook-crash-test-%1").arg(QCoreApplication::applicationPid()));
        p.setProcessEnvironment(env);
        p.start(PITHBOOK_APP, {"-nosplash", "--data-dir", m_tmp.filePath("Data")});
        QVERIFY(p.waitForStarted());
        // Up once the database is open and the program waits for events.
        QElapsedTimer waited;
        waited.start();
        // Neither a tick count nor the -1 of a failed read, so the first pass cannot count as
        // idle.
        qint64 last = -2;
        while (waited.elapsed() < 120000 && p.state() == QProcess::Running) {
            QThread::msleep(150);
            const qint64 now = cpuTicks(p.processId());
            // Two equal readings 150 ms apart mean an idle process: 40, 55, 55 ends the wait at
            // the third. A pause during loading looks the same, hence the lock file as a second
            // sign.
            if (now == last && QFileInfo::exists(dbDir() + "/" + DatabaseLock::FileName))
                return;
            last = now;
        }
        QFAIL("the program did not come up");
    }

private Q_SLOTS:
    void killedWhileSavingAtCloseLosesNothing()
    {
        const int runs = setting("PITHBOOK_CRASH_RUNS", 4);
        const int quotes = setting("PITHBOOK_CRASH_QUOTES", 5000);
        // The shift keeps the drawn number within a positive int. A given seed repeats the random
        // sequence, but the moments also scale with the measured close.
        const quint32 seed = quint32(
            setting("PITHBOOK_CRASH_SEED", int(QRandomGenerator::global()->generate() >> 1)));
        QRandomGenerator random(seed);
        // A runtime directory has to belong to its user alone, hence the owner's rights and no
        // others.
        QVERIFY(QDir().mkdir(m_tmp.filePath("runtime"),
                             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QDir().mkpath(dbDir());
        {
            Database db;
            db.buildDefaultTree();
            db.authors.append(authorWith(100, "Seneca"));
            // Lengths and letters vary: number 27 is "quotation 27" followed by 47 times 'b'.
            for (int i = 0; i < quotes; ++i)
                db.quotes.push_back(quoteWith("quotation " + QByteArray::number(i) +
                                              QByteArray(20 + i % 900, 'a' + i % 26)));
            QVERIFY(WriteDatabaseFiles(dbDir(), db).ok());
        }
        // Taken before the program first opens the database, so a change made by the orderly close
        // shows as well.
        const QByteArray original = exportOf(dbDir());

        // One orderly close, timed: the kills fall within its length.
        QProcess first;
        start(first);
        QElapsedTimer timer;
        timer.start();
        ::kill(pid_t(first.processId()), SIGTERM);
        QVERIFY(first.waitForFinished(120000));
        // At least 5 ms, so that the kills still have a range to fall in when the close is very
        // quick.
        const qint64 closing = std::max<qint64>(timer.elapsed(), 5);
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(exportOf(dbDir()), original);

        int failures = 0, killedMidway = 0, lost = 0;
        for (int i = 0; i < runs; ++i) {
            QProcess p;
            start(p);
            // bounded() leaves out its upper limit, so the 1 makes the full length possible: 40 ms
            // gives 0 to 40.
            const int moment = int(random.bounded(quint32(closing + 1)));
            ::kill(pid_t(p.processId()), SIGTERM);
            QThread::msleep(ulong(moment));
            if (p.state() == QProcess::Running) {
                ::kill(pid_t(p.processId()), SIGKILL);
                ++killedMidway;
            }
            // The process must be gone before the export and the check read its files.
            p.waitForFinished(120000);
            const QByteArray now = exportOf(dbDir());
            // The check's exit code and the export are separate tests: a database that checks
            // clean may still have lost a quotation. A change that stays on disk counts again in
            // later runs, because the original is not taken anew.
            if (checkOf(dbDir()) != 0 || now != original) {
                ++failures;
                // 4998 texts found of 5000 adds 2. The floor of 0 stops surplus texts in one run
                // from hiding losses in another.
                lost += std::max(0, quotes - int(now.count("\"Text\":")));
                qWarning("run %d, killed %d ms into the close: the database changed", i + 1,
                         moment);
            }
            if ((i + 1) % 5 == 0)
                qInfo("%d runs, %d failures", i + 1, failures);
        }
        // Printed before the comparisons, which end the test when they fail, so the seed is known
        // then too.
        qInfo("%d quotations, an orderly close %lld ms; %d runs (%d killed before the end), %d "
              "failures, %d quotations lost; seed %u",
              quotes, closing, runs, killedMidway, failures, lost, seed);
        QCOMPARE(failures, 0);
        QCOMPARE(lost, 0);
    }
};

QTEST_GUILESS_MAIN(TestCrashClose)
#include "tst_crashclose.moc"
