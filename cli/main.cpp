/*
 * Picks the command named by the first argument and runs it with its parsed options. Help and
 * version requests are answered before any command is looked up, and print is handed over before
 * the application object exists. The exit status is the command's own, or 2 when no command or an
 * unknown one is given.
 */
#include "CliCommands.h"
#include "CommandLine.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

namespace
{

using Runner = int (*)(const ParsedArgs&, QTextStream&, QTextStream&);

Runner runnerOf(const QString& command)
{
    // Built on the first call and kept for later ones. A command needs an entry here as well as a
    // description that FindCliCommand finds, or main refuses it.
    static const std::map<QString, Runner> runners{
        {QStringLiteral("init"), InitCommand},     {QStringLiteral("add"), AddCommand},
        {QStringLiteral("import"), ImportCommand}, {QStringLiteral("search"), SearchCommand},
        {QStringLiteral("random"), RandomCommand}, {QStringLiteral("export"), ExportCommand},
        {QStringLiteral("check"), CheckCommand},   {QStringLiteral("upgrade"), UpgradeCommand},
        {QStringLiteral("merge"), MergeCommand},
        {QStringLiteral("duplicates"), DuplicatesCommand},
        {QStringLiteral("backup"), BackupCommand}, {QStringLiteral("restore"), RestoreCommand},
    };
    const auto it = runners.find(command);
    return it == runners.end() ? nullptr : it->second;
}

} // namespace

int main(int argc, char** argv)
{
    // Printing needs fonts and a painter, so it runs in an application of its own.
    if (argc > 1 && qstrcmp(argv[1], "print") == 0)
        return PrintMain(argc, argv);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pithbook-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);

    if (args.isEmpty()) {
        err << Overview();
        return 2;
    }
    const QString first = args.takeFirst();
    // A bare help is handled here; help with a name after it falls through to the branch below,
    // which can then rely on args not being empty.
    if (first == QLatin1String("--help") || first == QLatin1String("-h") ||
        (first == QLatin1String("help") && args.isEmpty())) {
        out << Overview();
        return 0;
    }
    if (first == QLatin1String("--version")) {
        out << "pithbook-cli " << PITHBOOK_VERSION << "\n";
        return 0;
    }
    if (first == QLatin1String("help")) { // help COMMAND
        const CliCommand* command = FindCliCommand(args.first());
        if (!command) {
            err << "pithbook-cli: no command \"" << args.first() << "\"\n";
            return 2;
        }
        out << CommandHelp(*command);
        return 0;
    }
    const CliCommand* command = FindCliCommand(first);
    // Testing the runner as well means the call at the end of main never goes through a null
    // pointer.
    if (!command || !runnerOf(first)) {
        err << "pithbook-cli: unknown command \"" << first << "\"\nTry 'pithbook-cli --help'.\n";
        return 2;
    }
    ParsedArgs parsed;
    // A status of 0 or more ends the program with that value; a negative one means the arguments
    // are parsed and the command should run.
    if (const int status = ParseCommandArgs(*command, args, parsed, out, err); status >= 0)
        return status;
    return runnerOf(first)(parsed, out, err);
}
