#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
constexpr char kRequest[] = "come-forward\n";
constexpr char kAnswer[] = "ok\n";

#ifdef Q_OS_UNIX
// A directory (not a link to one) of this user that nobody else may enter.
bool isPrivate(const QString& dir)
{
    struct stat st;
    return ::lstat(QFile::encodeName(dir).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// Makes `dir` with mode 0700, or takes it when it is already ours.
bool makePrivate(const QString& dir)
{
    QDir().mkpath(QFileInfo(dir).path());
    const QByteArray path = QFile::encodeName(dir);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return isPrivate(dir);
}
#else
bool isPrivate(const QString& dir)
{
    return QFileInfo(dir).isDir();
}
bool makePrivate(const QString& dir)
{
    return QDir().mkpath(dir);
}
#endif
} // namespace

SingleInstance::SingleInstance(const QString& key, QObject* parent) : QObject(parent), m_key(key)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

SingleInstance::~SingleInstance()
{
    m_server.close();
    m_lock.unlock();
}

QString SingleInstance::defaultKey()
{
    // The same name for every copy of one user; the mutex name of old kept in it.
    const QByteArray user = qgetenv("USER") + qgetenv("USERNAME") + QDir::homePath().toUtf8();
    return QStringLiteral("PITHBOOKV200-") +
           QString::fromLatin1(
               QCryptographicHash::hash(user, QCryptographicHash::Sha1).toHex().left(12));
}

QString SingleInstance::privateDirectory()
{
    // Qt makes the runtime directory 0700 and refuses one of another user.
    return privateDirectory(
        QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
        {QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation),
         QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)});
}

QString SingleInstance::privateDirectory(const QString& runtime, const QStringList& fallbackBases)
{
    if (!runtime.isEmpty() && isPrivate(runtime))
        return runtime;
    for (const QString& base : fallbackBases) {
        if (base.isEmpty())
            continue;
        const QString dir = QDir(base).filePath(QStringLiteral("pithbook-instance"));
        if (makePrivate(dir))
            return dir;
    }
    return QString();
}

const QString& SingleInstance::directory() const
{
    if (!m_directory)
        m_directory = privateDirectory();
    return *m_directory;
}

QString SingleInstance::socketPath() const
{
#ifdef Q_OS_WIN
    return m_key; // a named pipe of the user's session, guarded by UserAccessOption
#else
    return directory().isEmpty() ? QString() : QDir(directory()).filePath(m_key);
#endif
}

bool SingleInstance::claim()
{
    const QString& dir = directory();
    if (dir.isEmpty()) {
        qWarning("pithbook: no private directory for the single-instance lock; running unguarded");
        return true;
    }
    // Only a live holder makes us second: a lock left by a copy that died,
    // whatever its file holds, is taken over.
    switch (m_lock.lock(QDir(dir).filePath(m_key + QStringLiteral(".lock")),
                        QStringLiteral("Pithbook"))) {
    case FileLock::Outcome::Locked:
        break;
    case FileLock::Outcome::InUse:
        return false;
    case FileLock::Outcome::ReadOnly:
    case FileLock::Outcome::Failed:
        qWarning("pithbook: the single-instance lock cannot be had (%s); running unguarded",
                 qPrintable(m_lock.error()));
        return true;
    }
    // We hold the lock: any socket of that name was left by a crashed copy.
    const QString path = socketPath();
    QLocalServer::removeServer(path);
    if (!m_server.listen(path))
        qWarning("pithbook: cannot listen on %s: %s", qPrintable(path),
                 qPrintable(m_server.errorString()));
    return true;
}

void SingleInstance::serve(QLocalSocket* socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (m_connections >= MaxConnections) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++m_connections;
    connect(socket, &QObject::destroyed, this, [this] { --m_connections; });
    // Nothing may hold the first copy: a connection lasts a few seconds at most.
    auto* limit = new QTimer(socket);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    limit->start(m_connectionTimeLimitMs);
    socket->setReadBufferSize(2 * MaxRequestBytes);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > MaxRequestBytes) {
                socket->abort(); // far longer than any request: not one of ours
                socket->deleteLater();
            }
            return;
        }
        if (socket->readLine(MaxRequestBytes + 1) == kRequest) {
            socket->write(kAnswer);
            socket->flush();
            Q_EMIT comeForwardRequested();
        }
        socket->disconnectFromServer();
    });
}

bool SingleInstance::askFirstToComeForward(int timeoutMs)
{
    const QString path = socketPath();
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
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
