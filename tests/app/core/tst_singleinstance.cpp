/*
 * Checks that one copy of the program holds the claim on a key and that a later copy can reach it.
 * The holder lives in the test's main thread and answers through its event loop, so a request to
 * it has to come from a second thread while the main one keeps processing events.
 */
#include "app/core/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <atomic>
#include <thread>

namespace {
QString uniqueKey(const char* name)
{
    // The process id keeps test runs going on side by side from claiming each other's keys.
    return QStringLiteral("pithbook-test-%1-%2").arg(QLatin1String(name)).arg(QCoreApplication::applicationPid());
}

// A second copy, asking from its own thread while this one serves requests.
bool askFromAnotherThread(const QString& key)
{
    // -1 means no answer yet; the thread sets 0 or 1, which ends the loop below.
    std::atomic<int> answer{-1};
    std::thread second([&] {
        SingleInstance other(key);
        answer = other.askFirstToComeForward(5000) ? 1 : 0;
    });
    QElapsedTimer t;
    t.start();
    // Sleeping here instead would leave the request unserved. The limit is twice the wait given to
    // the request, so the request gives up first.
    while (answer < 0 && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The thread uses `answer` and `key` by reference, so it must end before this function
    // returns.
    second.join();
    return answer == 1;
}
} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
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

    void leftoversOfACrashDoNotBlock()
    {
        const QString key = uniqueKey("crash");
        // A lock file whose process is gone, and a socket file nobody listens on.
        QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (runtime.isEmpty())
            runtime = QDir::tempPath();
        QFile lock(QDir(runtime).filePath(key + ".lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // Process id, program name and host, one to a line, as QLockFile writes them. The id is
        // beyond what Linux hands out, and the host must be this one, since a process elsewhere
        // could not be looked up.
        lock.write("2147480000\npithbook\n" + QHostInfo::localHostName().toUtf8() + "\n");
        lock.close();
        // The socket's file stays behind when its process is killed.
        QFile socketFile(QDir(QDir::tempPath()).filePath(key));
        QVERIFY(socketFile.open(QIODevice::WriteOnly));
        socketFile.close();
        SingleInstance next(key);
        QVERIFY(next.claim());
        QSignalSpy forward(&next, &SingleInstance::comeForwardRequested);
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
        // The inner block has destroyed the first copy, and its claim with it.
        SingleInstance again(key);
        QVERIFY(again.claim());
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
