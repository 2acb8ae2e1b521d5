#include "session/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <unistd.h>

namespace
{
QString uniqueKey(const char* name)
{
    return QStringLiteral("pithbook-test-%1-%2")
        .arg(QLatin1String(name))
        .arg(QCoreApplication::applicationPid());
}

// A second copy, asking from its own thread while this one serves requests.
bool askFromAnotherThread(const QString& key)
{
    std::atomic<int> answer{-1};
    std::thread second([&] {
        SingleInstance other(key);
        answer = other.askFirstToComeForward(5000) ? 1 : 0;
    });
    QElapsedTimer t;
    t.start();
    while (answer < 0 && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    second.join();
    return answer == 1;
}
} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
    QTemporaryDir m_runtime; // made 0700, as the system makes the real one

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        QCOMPARE(SingleInstance::privateDirectory(), m_runtime.path());
    }

    void secondCopyHandsOver()
    {
        const QString key = uniqueKey("handover");
        SingleInstance first(key);
        QVERIFY(first.claim());
        QSignalSpy forward(&first, &SingleInstance::comeForwardRequested);

        SingleInstance second(key);
        QVERIFY(!second.claim()); // the lock is held
        QVERIFY(askFromAnotherThread(key));
        QTRY_COMPARE(forward.count(), 1);
    }

    void nobodyAnswersWhenNoCopyRuns()
    {
        SingleInstance lonely(uniqueKey("lonely"));
        QVERIFY(!lonely.askFirstToComeForward(200));
    }

    // What a crash can leave as the lock: a file naming a process that is
    // gone, an empty one (killed between making and writing it), garbage.
    void leftoversOfACrashDoNotBlock_data()
    {
        QTest::addColumn<QByteArray>("lockText");
        QTest::newRow("dead process")
            << QByteArray("2147480000\npithbook\n" + QHostInfo::localHostName().toUtf8() + "\n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x01\xff not a lock \n\n\n\n");
    }
    void leftoversOfACrashDoNotBlock()
    {
        QFETCH(QByteArray, lockText);
        const QString key = uniqueKey("crash");
        const QDir dir(SingleInstance::privateDirectory());
        // The lock file, and a socket file nobody listens on.
        QFile lock(dir.filePath(key + ".lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(lockText);
        lock.close();
        // The socket's file stays behind when its process is killed.
        QFile socketFile(dir.filePath(key));
        QVERIFY(socketFile.open(QIODevice::WriteOnly));
        socketFile.close();
        SingleInstance next(key);
        QVERIFY(next.claim());
        QSignalSpy forward(&next, &SingleInstance::comeForwardRequested);
        QVERIFY(askFromAnotherThread(key));
        QTRY_COMPARE(forward.count(), 1);
    }

    // The shared temporary directory is open to every user: a name taken
    // there first (here a directory, which no socket can replace) must not
    // keep the program from starting.
    void aNameTakenInTheTempDirectoryDoesNotBlock()
    {
        const QString key = uniqueKey("squatted");
        const QString squatter = QDir(QDir::tempPath()).filePath(key);
        QVERIFY(QDir().mkpath(squatter + "/inside"));
        auto cleanup = qScopeGuard([&] { QDir(squatter).removeRecursively(); });
        SingleInstance first(key);
        QVERIFY(first.claim());
        QVERIFY(QFileInfo(first.socketPath()).isAbsolute());
        QVERIFY(first.socketPath().startsWith(SingleInstance::privateDirectory() + "/"));
        QSignalSpy forward(&first, &SingleInstance::comeForwardRequested);
        QVERIFY(askFromAnotherThread(key));
        QTRY_COMPARE(forward.count(), 1);
    }

    // Holding the lock makes a copy the first even when it cannot listen:
    // it runs without the hand-over rather than not at all.
    void aSocketThatCannotBeMadeDoesNotBlock()
    {
        const QString key = uniqueKey("nosocket");
        SingleInstance first(key);
        QVERIFY(QDir().mkpath(first.socketPath() + "/inside"));
        auto cleanup = qScopeGuard([&] { QDir(first.socketPath()).removeRecursively(); });
        QVERIFY(first.claim());
        SingleInstance second(key);
        QVERIFY(!second.claim());
    }

    // The runtime directory when only its user may enter it; otherwise a
    // directory of our own under the cache (or config) directory.
    void directoryChoice_data()
    {
        QTest::addColumn<QString>("runtime"); // "private", "open" or "" for none
        QTest::addColumn<QString>("before");  // what is at cache/pithbook-instance first
        QTest::addColumn<QString>("expected");
        QTest::newRow("private runtime") << "private"
                                         << ""
                                         << "run";
        QTest::newRow("no runtime") << ""
                                    << ""
                                    << "cache/pithbook-instance";
        QTest::newRow("runtime open to others") << "open"
                                                << ""
                                                << "cache/pithbook-instance";
        QTest::newRow("ours, too open") << ""
                                        << "loose"
                                        << "cache/pithbook-instance";
        QTest::newRow("a link elsewhere") << ""
                                          << "link"
                                          << "config/pithbook-instance";
    }
    void directoryChoice()
    {
        QFETCH(QString, runtime);
        QFETCH(QString, before);
        QFETCH(QString, expected);
        QTemporaryDir tmp;
        const QString cacheDir = tmp.filePath("cache/pithbook-instance");
        if (before == "loose") {
            QVERIFY(QDir().mkpath(cacheDir));
            QVERIFY(QFile::setPermissions(cacheDir, QFile::Permissions(0x7777)));
        } else if (before == "link") {
            QVERIFY(QDir().mkpath(tmp.filePath("elsewhere")));
            QVERIFY(QDir().mkpath(tmp.filePath("cache")));
            QVERIFY(QFile::link(tmp.filePath("elsewhere"), cacheDir));
        }
        QString runtimeDir;
        if (!runtime.isEmpty()) {
            runtimeDir = tmp.filePath("run");
            QVERIFY(QDir().mkdir(runtimeDir, runtime == "private" ? QFile::Permissions(0x7000)
                                                                  : QFile::Permissions(0x7777)));
        }
        const QString dir = SingleInstance::privateDirectory(
            runtimeDir, {tmp.filePath("cache"), tmp.filePath("config")});
        QCOMPARE(dir, tmp.filePath(expected));
        const QFileInfo info(dir);
        QCOMPARE(info.ownerId(), uint(::geteuid()));
        QCOMPARE(info.permissions() & QFile::Permissions(0x7077), QFile::Permissions(0x7000));
    }

    // A request is one short line: a client that sends nothing, or far too
    // much, is closed without a hand-over, and the next one is served.
    void strayClientsAreClosed_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<int>("timeLimitMs");
        QTest::newRow("silent") << QByteArray() << 300;
        QTest::newRow("flood") << QByteArray(64 * 1024, 'x') << 60000;
        QTest::newRow("long line") << QByteArray(SingleInstance::MaxRequestBytes + 10, 'x') + "\n"
                                   << 60000;
    }
    void strayClientsAreClosed()
    {
        QFETCH(QByteArray, sent);
        QFETCH(int, timeLimitMs);
        const QString key = uniqueKey("stray");
        SingleInstance first(key);
        first.setConnectionTimeLimit(timeLimitMs);
        QVERIFY(first.claim());
        QSignalSpy forward(&first, &SingleInstance::comeForwardRequested);
        QLocalSocket stray;
        stray.connectToServer(first.socketPath());
        QTRY_COMPARE(stray.state(), QLocalSocket::ConnectedState);
        stray.write(sent);
        QTRY_COMPARE_WITH_TIMEOUT(stray.state(), QLocalSocket::UnconnectedState, 10000);
        QCOMPARE(forward.count(), 0);
        QVERIFY(askFromAnotherThread(key));
        QTRY_COMPARE(forward.count(), 1);
    }

    // Beyond a few connections at once, new ones are turned away at once.
    void connectionsBeyondTheCapAreRefused()
    {
        const QString key = uniqueKey("cap");
        SingleInstance first(key);
        first.setConnectionTimeLimit(60000);
        QVERIFY(first.claim());
        std::vector<std::unique_ptr<QLocalSocket>> held;
        for (int i = 0; i < SingleInstance::MaxConnections; ++i) {
            held.push_back(std::make_unique<QLocalSocket>());
            held.back()->connectToServer(first.socketPath());
        }
        QLocalSocket extra;
        extra.connectToServer(first.socketPath());
        QTRY_COMPARE_WITH_TIMEOUT(extra.state(), QLocalSocket::UnconnectedState, 10000);
        for (const auto& s : held)
            QCOMPARE(s->state(), QLocalSocket::ConnectedState);
        // Once they are gone, a request is served again.
        held.clear();
        QTRY_COMPARE(first.openConnections(), 0);
        QSignalSpy forward(&first, &SingleInstance::comeForwardRequested);
        QVERIFY(askFromAnotherThread(key));
        QTRY_COMPARE(forward.count(), 1);
    }

    void lockIsFreedWithTheFirstCopy()
    {
        const QString key = uniqueKey("freed");
        {
            SingleInstance first(key);
            QVERIFY(first.claim());
        }
        SingleInstance again(key);
        QVERIFY(again.claim());
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
