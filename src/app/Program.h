#pragma once

#include <QString>
#include <QStringList>

// The program entry: command line, single instance, splash, main window.
int RunPithbook(int argc, char** argv);

struct CommandLine {
    bool noSplash = false; // "-nosplash", exactly, anywhere
    bool help = false;
    bool version = false;
    QString dataDir; // --data-dir DIR
    QString error;
};
// The arguments after the program's name are read; unknown ones are ignored.
CommandLine ParseCommandLine(const QStringList& arguments);

// The data directory (see DataDir). Databases an earlier version kept beside
// the program, where an update or a rebuild may take them away, are offered
// to be moved to the user's data folder or kept there for portable use; they
// are never left unseen: until the user decides, they are used where they are.
QString SettleDataDir(const QString& programDir, const QString& overrideDir);
