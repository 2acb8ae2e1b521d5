// The real program, started as a user starts it (on the offscreen platform).

#include "FileBytes.h"
#include "app/Program.h"
#include "storage/DatabaseDir.h"
#include "ui/MessageDialog.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

class TestProgram : public QObject
{
    Q_OBJECT

    // Each test has its own settings, data and runtime directory.
    std::unique_ptr<QTemporaryDir> m_tmp;

    QString path(const QString& name) const { return m_tmp->filePath(name); }
    QString instanceKey() const
    {
        return QStringLiteral("pithbook-program-test-%1").arg(QCoreApplication::applicationPid());
    }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("XDG_RUNTIME_DIR", path("runtime"));
        env.insert("PITHBOOK_INSTANCE_KEY", instanceKey());
        return env;
    }
    void start(QProcess& p, const QStringList& options = {"-nosplash"})
    {
        p.setProcessEnvironment(environment());
        p.start(PITHBOOK_APP, options + QStringList{"--data-dir", path("Data")});
        QVERIFY(p.waitForStarted());
    }
    // Where the first copy listens for a second.
    QString socketPath() const { return QDir(path("runtime")).filePath(instanceKey()); }
    // The window has been built once the database it opens has its directory.
    bool windowBuilt() const { return QFileInfo(path("Data/Default")).isDir(); }
    void endsInOrder(QProcess& p)
    {
        QVERIFY2(p.waitForFinished(10000), "the program kept running");
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }
    void savedAsOnClose()
    {
        QVERIFY(IsDatabaseDir(path("Data/Default")));
        QSettings ini(path("config/Pithbook/Pithbook.ini"), QSettings::IniFormat);
        QCOMPARE(ini.value("Software/Pithbook/CurrentDatabaseName").toString(),
                 QStringLiteral("Default"));
        QCOMPARE(ini.value("Software/Pithbook/OnlyAllowOneInstance").toInt(), 1);
    }

private Q_SLOTS:
    // Databases found beside the program without the marker: moved, kept
    // (the marker is written) or, until the user decides, used where they are.
    void dataBesideTheProgramIsOffered_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("clash");
        QTest::addColumn<QString>("used"); // "user" or "beside"
        QTest::newRow("move") << int(MrYes) << false << "user";
        QTest::newRow("move, one name taken") << int(MrYes) << true << "user";
        QTest::newRow("keep here") << int(MrNo) << false << "beside";
        QTest::newRow("later") << int(MrCancel) << false << "beside";
    }
    void dataBesideTheProgramIsOffered()
    {
        QFETCH(int, answer);
        QFETCH(bool, clash);
        QFETCH(QString, used);
        QTemporaryDir tmp;
        const QString program = tmp.filePath("bin");
        const QString beside = program + "/Data/";
        const QString user = tmp.filePath("share/Pithbook/Data/");
        qputenv("XDG_DATA_HOME", QFile::encodeName(tmp.filePath("share")));
        QVERIFY(writeSampleDatabase(beside + "Poetry", 3));
        QVERIFY(writeSampleDatabase(beside + "Prose", 2));
        const QByteArray poetry = readFile(DatabaseFilePath(beside + "Poetry", DbFile::Quotes));
        if (clash)
            QVERIFY(QDir().mkpath(user + "prose"));
        QCOMPARE(UnclaimedDataBesideProgram(program), beside);

        MessageSeam::reset();
        MessageSeam::setUnattended(true);
        MessageSeam::queueAnswer(answer);
        const QString dataDir = SettleDataDir(program, QString());
        QCOMPARE(dataDir, used == "user" ? user : beside);
        QVERIFY(MessageSeam::log().first().text.contains(QDir::toNativeSeparators(beside)));
        const bool moved = answer == MrYes;
        QCOMPARE(IsDatabaseDir(user + "Poetry"), moved);
        QCOMPARE(IsDatabaseDir(beside + "Poetry"), !moved);
        if (moved)
            QCOMPARE(readFile(DatabaseFilePath(user + "Poetry", DbFile::Quotes)), poetry);
        // A name the user's folder has already stays beside, and is told of.
        QCOMPARE(IsDatabaseDir(beside + "Prose"), !moved || clash);
        QCOMPARE(MessageSeam::log().size(), clash ? 2 : 1);
        QCOMPARE(QFileInfo::exists(program + "/" + PortableMarker), answer == MrNo);
        // Asked again at the next start unless everything moved or it was kept.
        QCOMPARE(UnclaimedDataBesideProgram(program).isEmpty(), answer == MrNo || (moved && !clash));
        MessageSeam::reset();
    }

    void init()
    {
        m_tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_tmp->isValid());
        // As the system makes it: only its user may enter.
        QVERIFY(
            QDir().mkdir(path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void terminateClosesInOrder_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void terminateClosesInOrder()
    {
        QFETCH(int, signal);
        QProcess p;
        start(p);
        QTRY_VERIFY_WITH_TIMEOUT(windowBuilt(), 10000);
        QCOMPARE(p.state(), QProcess::Running);
        ::kill(pid_t(p.processId()), signal);
        endsInOrder(p);
        savedAsOnClose();
    }

    // While the splash shows (two seconds at least) the window is built but
    // not yet shown; a signal then must still end the program, saves included.
    void terminateDuringSplashClosesInOrder()
    {
        QProcess p;
        start(p, {});
        QTRY_VERIFY_WITH_TIMEOUT(windowBuilt(), 10000);
        ::kill(pid_t(p.processId()), SIGTERM);
        endsInOrder(p);
        savedAsOnClose();
    }

    // Before the window exists a signal answers whatever the start asks and
    // ends it: here the message that the data folder cannot be made.
    void terminateAnswersAStartUpMessage()
    {
        QFile blocker(path("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(PITHBOOK_APP, {"-nosplash", "--data-dir", path("file/Data")});
        QVERIFY(p.waitForStarted());
        // The message is told on the terminal just before it shows; a signal
        // that came earlier would end the start before it asked anything.
        QByteArray told;
        QTRY_VERIFY_WITH_TIMEOUT((told += p.readAllStandardError()).contains("data folder"),
                                 10000);
        ::kill(pid_t(p.processId()), SIGTERM);
        QVERIFY2(p.waitForFinished(10000), "the message kept the program running");
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
    }

    // With the single-instance setting on, a second copy hands over to the
    // first and ends without a window of its own.
    void secondCopyEndsAtOnce()
    {
        {
            QDir().mkpath(path("config/Pithbook"));
            QSettings ini(path("config/Pithbook/Pithbook.ini"), QSettings::IniFormat);
            ini.setValue("Software/Pithbook/OnlyAllowOneInstance", 1);
        }
        QProcess first;
        start(first);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socketPath()) && windowBuilt(), 10000);
        QProcess second;
        start(second);
        endsInOrder(second);
        QCOMPARE(first.state(), QProcess::Running);
        ::kill(pid_t(first.processId()), SIGINT);
        endsInOrder(first);
    }

    void usage()
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(PITHBOOK_APP, {"--version"});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardOutput(), QByteArray("pithbook " PITHBOOK_VERSION "\n"));
        p.start(PITHBOOK_APP, {"--data-dir"});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 2);
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
