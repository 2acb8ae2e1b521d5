// The real program, started as a user starts it (on the offscreen platform).

#include "storage/DatabaseDir.h"

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class TestProgram : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", m_tmp.filePath("config"));
        env.insert("PITHBOOK_INSTANCE_KEY", QStringLiteral("pithbook-program-test-%1").arg(QCoreApplication::applicationPid()));
        return env;
    }
    void start(QProcess& p, const QStringList& extra = {})
    {
        p.setProcessEnvironment(environment());
        p.start(PITHBOOK_APP, QStringList{"-nosplash", "--data-dir", m_tmp.filePath("Data")} + extra);
        QVERIFY(p.waitForStarted());
    }

private Q_SLOTS:
    void terminateClosesInOrder()
    {
        QProcess p;
        start(p);
        QTest::qWait(1500);
        QCOMPARE(p.state(), QProcess::Running);
        ::kill(pid_t(p.processId()), SIGTERM);
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(IsDatabaseDir(m_tmp.filePath("Data/Default")));
        QSettings ini(m_tmp.filePath("config/Pithbook/Pithbook.ini"), QSettings::IniFormat);
        QCOMPARE(ini.value("Software/Pithbook/CurrentDatabaseName").toString(), QStringLiteral("Default"));
        QCOMPARE(ini.value("Software/Pithbook/OnlyAllowOneInstance").toInt(), 1);
    }

    // After a first orderly close the single-instance setting is on: a second
    // copy hands over to the first and ends without a window of its own.
    void secondCopyEndsAtOnce()
    {
        QProcess first;
        start(first);
        QTest::qWait(1500);
        QProcess second;
        start(second);
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        ::kill(pid_t(first.processId()), SIGINT);
        QVERIFY(first.waitForFinished(10000));
        QCOMPARE(first.exitCode(), 0);
    }

    void usage()
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(PITHBOOK_APP, {"--version"});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(p.readAllStandardOutput().startsWith("pithbook "));
        p.start(PITHBOOK_APP, {"--data-dir"});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 2);
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
