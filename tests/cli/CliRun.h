#pragma once

// Runs pithbook-cli as a separate process, as people and scripts do.

#include <QByteArray>
#include <QProcess>
#include <QStringList>

struct Run {
    int status = -1; // -1: it did not finish in time, or crashed
    QByteArray out, err;
};

inline Run cli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(PITHBOOK_CLI), args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {-1, p.readAllStandardOutput(), "pithbook-cli did not finish in time\n"};
    }
    if (p.exitStatus() != QProcess::NormalExit)
        return {-1, p.readAllStandardOutput(), p.readAllStandardError() + "pithbook-cli crashed\n"};
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}
