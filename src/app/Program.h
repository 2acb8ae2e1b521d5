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
