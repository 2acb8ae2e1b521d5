#pragma once

// Runs pithbook-cli as a separate process, as people and scripts do.

#include <QByteArray>
#include <QProcess>
#include <QStringList>

struct Run {
    int status = -1;
    QByteArray out, err;
};

inline Run cli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(PITHBOOK_CLI), args);
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}
