// pithbook-cli init: an empty database, in a directory or by name in the
// program's data folder.

#include "CliCommands.h"
#include "CommandLine.h"

#include "storage/DatabaseDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace
{

// Gives the reason a name is refused, or an empty string for Ok, which the caller reads as "go
// on".
QString nameProblem(NameCheck check)
{
    switch (check) {
    case NameCheck::Ok:
        break;
    case NameCheck::Empty:
        return QStringLiteral("the name is empty");
    case NameCheck::Invalid:
        return QStringLiteral("a database name cannot hold / \\ : * ? \" < > | or be . or ..");
    case NameCheck::Exists:
        return QStringLiteral("a database of that name already exists");
    }
    return {};
}

} // namespace

int InitCommand(const ParsedArgs& args, QTextStream& out, QTextStream& err)
{
    const QString command = QStringLiteral("init");
    const bool byName = args.has("--name");
    // The two sides are equal in both wrong cases: neither form given (false == false) and both
    // given (true == true). Past this line, exactly one of the two forms is there.
    if (byName == !args.positionals.isEmpty())
        return UsageError(command, QStringLiteral("give DB_DIR or --name NAME"), err);
    QString dbDir;
    if (byName) {
        const QString dataDir = DataDir(QCoreApplication::applicationDirPath());
        // Trimmed before the check, so that the name checked is the very name joined to the data
        // folder below.
        const QString name = args.value("--name").trimmed();
        if (const QString why = nameProblem(CheckNewDatabaseName(dataDir, name)); !why.isEmpty())
            return UsageError(command, why, err);
        dbDir = QDir(dataDir).filePath(name);
    } else {
        dbDir = args.positionals[0];
    }
    // mkpath makes missing parents too and succeeds on a directory that is already there, so an
    // existing DB_DIR gets past this step.
    if (!QDir().mkpath(dbDir)) {
        err << "pithbook-cli: cannot make the directory " << dbDir << "\n";
        return 1;
    }
    DatabaseTransaction change(dbDir);
    if (Refused(change.begin(DatabaseTransaction::Expect::NewDatabase), change, err))
        return 1;
    // Fills the transaction's own database in memory; commitWhole then stores it.
    change.db().buildDefaultTree();
    const SaveResult saved = change.commitWhole();
    if (!saved.ok()) {
        err << "pithbook-cli: cannot write " << saved.path << ": " << saved.error << "\n";
        return 1;
    }
    out << QFileInfo(dbDir).absoluteFilePath() << "\n";
    return 0;
}
