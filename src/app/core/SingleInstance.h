#pragma once

#include <QLockFile>
#include <QLocalServer>
#include <QObject>
#include <QString>

#include <memory>

// One running copy per user. The first copy holds a lock file and listens on
// a local socket; a later copy finds the lock held, asks the first (through
// the socket) to come to the front, and ends. A lock or socket left behind by
// a copy that crashed does not stop the next start.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `key` names the lock and the socket; tests pass their own.
    explicit SingleInstance(const QString& key = defaultKey(), QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString defaultKey();

    // True when this is the first copy (it now listens for requests).
    bool claim();
    // From a later copy: asks the first to come to the front; true when it answered.
    bool askFirstToComeForward(int timeoutMs = 3000);

Q_SIGNALS:
    void comeForwardRequested();

private:
    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
};
