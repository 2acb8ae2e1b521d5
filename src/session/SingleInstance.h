#pragma once

#include <QLocalServer>
#include "storage/FileLock.h"
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QLocalSocket;

// One running copy per user. The first copy holds a lock file and listens on
// a local socket; a later copy finds the lock held, asks the first (through
// the socket) to come to the front, and ends. A lock or socket left behind by
// a copy that crashed does not stop the next start.
//
// Lock and socket live in a directory only this user can write to, so no one
// else can take their names first; a copy that cannot have them runs on its
// own rather than not at all.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // What one connection may send, and how long it may stay open, before the
    // first copy closes it: a request is one short line.
    static constexpr int MaxRequestBytes = 256;
    static constexpr int ConnectionTimeLimitMs = 3000;
    static constexpr int MaxConnections = 8;

    // `key` names the lock and the socket; tests pass their own.
    explicit SingleInstance(const QString& key = defaultKey(), QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString defaultKey();
    // Where the lock and the socket go: the user's runtime directory when it
    // is private to the user, otherwise a directory of our own (mode 0700)
    // under the user's cache or config directory; empty when none can be had.
    static QString privateDirectory();
    // The same choice made from `runtime` and, in turn, `fallbackBases`.
    static QString privateDirectory(const QString& runtime, const QStringList& fallbackBases);
    // The full path the first copy listens on; empty without a directory.
    QString socketPath() const;

    // True when this is the first copy (it now listens for requests), and
    // also when no lock can be made at all.
    bool claim();
    // From a later copy: asks the first to come to the front; true when it answered.
    bool askFirstToComeForward(int timeoutMs = 3000);

    // For tests: how long a connection may stay open, and how many are.
    void setConnectionTimeLimit(int ms) { m_connectionTimeLimitMs = ms; }
    int openConnections() const { return m_connections; }

Q_SIGNALS:
    void comeForwardRequested();

private:
    void serve(QLocalSocket* socket);
    // privateDirectory(), looked up once.
    const QString& directory() const;

    QString m_key;
    mutable std::optional<QString> m_directory;
    FileLock m_lock;
    QLocalServer m_server;
    int m_connectionTimeLimitMs = ConnectionTimeLimitMs;
    int m_connections = 0;
};
