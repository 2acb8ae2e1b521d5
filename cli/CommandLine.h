#pragma once

// The command line of pithbook-cli: its commands and their options, declared
// once in a table that the parser, the help texts and the tests all read.

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <map>
#include <set>

struct CliOption {
    QString name;      // without the dashes: "folder"
    QString valueName; // "NAME"; empty for a switch
    QString help;
    bool repeatable = false;
};

struct CliCommand {
    QString name;              // "add"
    QStringList arguments;     // the positional arguments: "DB_DIR", "FILE"
    int optionalArguments = 0; // how many of the last ones may be left out
    QString summary;           // one line, for the overview
    QString description;       // the command's help, before its options
    QList<CliOption> options;
};

// Every command, in the order the overview lists them.
const QList<CliCommand>& CliCommands();
const CliCommand* FindCliCommand(const QString& name);

// The arguments of one command as given.
struct ParsedArgs {
    QStringList positionals;
    std::map<QString, QStringList> values; // by option name with dashes: "--folder"
    std::set<QString> flags;               // the switches given: "--favourite"

    bool has(const char* option) const;      // a value or a switch given
    QString value(const char* option) const; // the (last) value, empty when not given
    QStringList all(const char* option) const;
};

// Reads the arguments that follow the command's name. -1 when the command
// is to run with `parsed`; else the exit status: 0 when the command's help
// was asked for (printed on `out`), 2 for a usage error (told on `err`).
int ParseCommandArgs(const CliCommand& command, const QStringList& args, ParsedArgs& parsed,
                     QTextStream& out, QTextStream& err);

// "pithbook-cli CMD: WHY" and where to find the help, on `err`; returns 2.
int UsageError(const QString& command, const QString& why, QTextStream& err);

QString CommandHelp(const CliCommand& command);
QString Overview();
