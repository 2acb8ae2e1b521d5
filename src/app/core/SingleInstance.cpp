/*
 * Decides by a lock file which copy is the first, and carries one line each way over a local
 * socket. claim() comes first: when it wins the lock it starts the server, whose connections the
 * constructor's handler answers from the event loop. A copy that fails to claim calls
 * askFirstToComeForward(), which blocks on its socket and needs no event loop.
 */
#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {
// Both end in a newline because each side waits for a whole line before it reads.
constexpr char kRequest[] = "come-forward\n";
constexpr char kAnswer[] = "ok\n";

QString lockDirectory()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir;
}
} // namespace

SingleInstance::SingleInstance(const QString& key, QObject* parent) : QObject(parent), m_key(key)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // A request may arrive in pieces; the rest brings another readyRead.
                if (!socket->canReadLine())
                    return;
                if (socket->readLine() == kRequest) {
                    socket->write(kAnswer);
                    // Sent before the signal, so that the waiting copy's answer does not depend on
                    // how long the slots take.
                    socket->flush();
                    Q_EMIT comeForwardRequested();
                }
                socket->disconnectFromServer();
            });
        }
    });
}

SingleInstance::~SingleInstance()
{
    // The server stops before the lock is freed, so the next copy to take the lock does not meet a
    // server still using the name.
    m_server.close();
    if (m_lock)
        m_lock->unlock();
}

QString SingleInstance::defaultKey()
{
    // The same name for every copy of one user; the mutex name of old kept in it.
    const QByteArray user = qgetenv("USER") + qgetenv("USERNAME") + QDir::homePath().toUtf8();
    // The key becomes part of a file name and a socket name; 12 hex digits of a hash bring in no
    // slash or blank from the home path.
    return QStringLiteral("PITHBOOKV200-") +
           QString::fromLatin1(QCryptographicHash::hash(user, QCryptographicHash::Sha1).toHex().left(12));
}

bool SingleInstance::claim()
{
    m_lock = std::make_unique<QLockFile>(QDir(lockDirectory()).filePath(m_key + QStringLiteral(".lock")));
    // A lock whose owner has died is taken over (QLockFile checks the process).
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(100))
        return false;
    // We hold the lock: any socket of that name was left by a crashed copy.
    QLocalServer::removeServer(m_key);
    return m_server.listen(m_key);
}

// The timeout applies to each wait, not to the call as a whole.
bool SingleInstance::askFirstToComeForward(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_key);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kRequest);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    return socket.readLine() == kAnswer;
}
