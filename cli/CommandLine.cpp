/*
 * Holds the table of pithbook-cli's commands and derives both the parsing and the help pages from
 * it. CliCommands builds the table on its first call and FindCliCommand picks an entry by name.
 * ParseCommandArgs sets up a Qt parser from that entry's options, checks the number of positional
 * arguments and fills a ParsedArgs, which is then asked by dashed name ("--folder"). CommandHelp
 * and Overview lay the same entries out in two columns. An option added to the table is thus
 * parsed and documented at once, but its range of values and whether it is needed are not checked
 * here.
 */
#include "CommandLine.h"

#include <QCommandLineParser>

namespace
{

// Stands first in the arguments of every command, so a command's code finds the directory in
// positionals[0]. It is an object at namespace scope, so CliCommands should not be called from
// another file's static initialiser, which may run before this one is built.
const QString kDbDir = QStringLiteral("DB_DIR");

// Builds the --format option of the commands that can report as JSON. The value name is not empty,
// so the option takes a value; which value was given is left to the command to check.
// jsonFormat("the hits") gives the help text "write the hits as JSON".
CliOption jsonFormat(const QString& what, const QString& formats = QStringLiteral("json"))
{
    return {QStringLiteral("format"), formats, QStringLiteral("write %1 as JSON").arg(what)};
}

// The order of the entries is the order in which Overview prints them. An entry's fields are given
// by position: name, arguments, number of optional arguments, summary, description, options. The
// optional arguments are counted from the end, so an argument that must be given cannot follow one
// that may be left out.
QList<CliCommand> makeCommands()
{
    // Shared by search and random, so that both read alike in the help. It is not marked
    // repeatable, so a second --folder is a usage error there, unlike the --folder of add, whose
    // last member is true.
    const CliOption folderByName{QStringLiteral("folder"), QStringLiteral("NAME"),
                                 QStringLiteral("only the quotations of this folder and its "
                                                "sub-folders")};
    // Shared by backup and restore, since restore makes a backup too. The 10 in the help is only
    // text: nothing in the table supplies a default, so the number has to agree with the one the
    // commands use.
    const CliOption keep{QStringLiteral("keep"), QStringLiteral("N"),
                         QStringLiteral("keep only the newest N backups (10)")};
    // An option with {} as its value name is a switch; with a name it needs a value. Words such as
    // "needed" in a help text are not enforced by ParseCommandArgs, so the command has to check
    // them itself. The descriptions are printed as they stand, without wrapping, so their line
    // breaks must be kept by hand. An exit status told here is a promise to scripts and has to
    // change together with the command's return values.
    return {
        {QStringLiteral("init"),
         {kDbDir},
         1,
         QStringLiteral("create an empty database"),
         QStringLiteral(
             "Creates an empty database (a top folder and \"Folder 1\") in DB_DIR, which is\n"
             "made when missing, or with --name in the program's data folder, where the\n"
             "program lists its databases. Prints the database's directory.\n"
             "Exit status: 0 when made; 1 when DB_DIR already holds a database or the\n"
             "files cannot be written; 2 for a usage error."),
         {{QStringLiteral("name"), QStringLiteral("NAME"),
           QStringLiteral("make the database NAME in the program's data folder")}}},
        {QStringLiteral("add"),
         {kDbDir},
         0,
         QStringLiteral("add one quotation"),
         QStringLiteral(
             "Adds one quotation, filed in the named folders (up to 10). The author is found\n"
             "by name or made (\"Unknown\" without a surname). The text is given with --text\n"
             "or read from a file with --text-file (- for the standard input).\n"
             "Exit status: 0 when added; 1 when nothing could be written; 2 for a usage\n"
             "error or an unknown folder."),
         {{QStringLiteral("folder"), QStringLiteral("NAME"),
           QStringLiteral("file the quotation in this folder (repeatable, needed)"), true},
          {QStringLiteral("text"), QStringLiteral("TEXT"), QStringLiteral("the quotation")},
          {QStringLiteral("text-file"), QStringLiteral("FILE"),
           QStringLiteral("read the quotation from FILE (- for the standard input)")},
          {QStringLiteral("surname"), QStringLiteral("S"), QStringLiteral("the author's surname")},
          {QStringLiteral("firstname"), QStringLiteral("F"),
           QStringLiteral("the author's first name")},
          {QStringLiteral("source"), QStringLiteral("S"),
           QStringLiteral("where the quotation comes from")},
          {QStringLiteral("year"), QStringLiteral("Y"),
           QStringLiteral("the year (negative for BC)")},
          {QStringLiteral("rating"), QStringLiteral("R"), QStringLiteral("a rating from 0 to 100")},
          {QStringLiteral("favourite"), {}, QStringLiteral("mark it a favourite")}}},
        {QStringLiteral("import"),
         {kDbDir, QStringLiteral("FILE")},
         0,
         QStringLiteral("import quotations from CSV, e-reader clippings, fortune or JSON"),
         QStringLiteral(
             "Imports the quotations of FILE (- reads the standard input). The kind of file\n"
             "is told by its content: a JSON export of pithbook-cli export, e-reader\n"
             "clippings (\"My Clippings.txt\"), a fortune file (cookies between lines of\n"
             "\"%\"), else comma-separated text; --from (or --format with a kind) forces it.\n"
             "CSV: its first line is a header; it goes into --folder NAME; --map says the\n"
             "field of each column (COL counts from 0; FIELD is one of unused source text\n"
             "year firstname surname birthdate deathdate email homepage description folder\n"
             "author (\"Surname, Forename\")); given --map, the file is taken for CSV.\n"
             "Clippings: each highlight becomes a quotation, its book the source, into a\n"
             "folder named after the book under \"Clippings\" (or into --folder); notes and\n"
             "bookmarks are counted and left out.\n"
             "Fortune: each cookie becomes a quotation, a last line \"-- Author, Work\" its\n"
             "author and source, into a folder named after the file (or into --folder).\n"
             "Clippings and cookies already in the database (same text and source) are\n"
             "left out. JSON: every quotation, author and folder of the export comes back\n"
             "with all its fields; folders are found by path or made.\n"
             "Exit status: 0 when imported; 1 when the file cannot be read or the database\n"
             "written (it is then left as it was); 2 for a usage error or an unknown folder."),
         {{QStringLiteral("folder"), QStringLiteral("NAME"),
           QStringLiteral("the folder to import into (needed for CSV)")},
          {QStringLiteral("map"), QStringLiteral("COL=FIELD,..."),
           QStringLiteral("the field of each CSV column (needed for CSV; repeatable)"), true},
          {QStringLiteral("from"), QStringLiteral("csv|clippings|fortune|json"),
           QStringLiteral("the kind of file, when not told by its content")},
          {QStringLiteral("encoding"), QStringLiteral("auto|utf-8|windows-1252"),
           QStringLiteral("a CSV file's encoding (auto)")},
          {QStringLiteral("skip-duplicates"),
           {},
           QStringLiteral("CSV: leave out quotations the folder already holds")},
          {QStringLiteral("format"), QStringLiteral("text|json|csv|clippings|fortune"),
           QStringLiteral("text or json: the report's format; csv, clippings or fortune: as "
                          "--from")}}},
        {QStringLiteral("search"),
         {kDbDir},
         0,
         QStringLiteral("find quotations by text or author"),
         QStringLiteral(
             "Lists the quotations holding the text, by an author whose surname holds S:\n"
             "one line a hit, FOLDER<TAB>EXTRACT.\n"
             "Exit status: 0 when found; 1 when not, or the database cannot be read; 2 for a\n"
             "usage error or an unknown folder."),
         {{QStringLiteral("text"), QStringLiteral("T"), QStringLiteral("the text to find")},
          {QStringLiteral("surname"), QStringLiteral("S"),
           QStringLiteral("a part of the author's surname")},
          folderByName,
          {QStringLiteral("folder-id"), QStringLiteral("N"),
           QStringLiteral("only the folder with this id and its sub-folders")},
          {QStringLiteral("no-subfolders"), {}, QStringLiteral("leave out the sub-folders")},
          {QStringLiteral("case-sensitive"), {}, QStringLiteral("match upper and lower case")},
          {QStringLiteral("ignore-accents"), {},
           QStringLiteral("find letters with or without accents (cafe finds caf\u00E9)")},
          {QStringLiteral("whole-words"), {}, QStringLiteral("match whole words only")},
          jsonFormat(QStringLiteral("the hits"))}},
        {QStringLiteral("random"),
         {kDbDir},
         0,
         QStringLiteral("quotations drawn at random"),
         QStringLiteral("Prints N quotations drawn at random (1 unless told).\n"
                        "Exit status: 0 when drawn; 1 when none can be drawn or the database\n"
                        "cannot be read; 2 for a usage error or an unknown folder."),
         {{QStringLiteral("count"), QStringLiteral("N"), QStringLiteral("how many (1)")},
          folderByName,
          {QStringLiteral("favourites"), {}, QStringLiteral("only favourites")},
          {QStringLiteral("min-rating"), QStringLiteral("R"),
           QStringLiteral("only quotations rated R or more")},
          jsonFormat(QStringLiteral("the quotations"))}},
        {QStringLiteral("export"),
         {kDbDir},
         0,
         QStringLiteral("the database as JSON, CSV or a fortune file"),
         QStringLiteral(
             "Prints the whole database as UTF-8 JSON, which import brings back whole, or\n"
             "its quotations as CSV (Quotation,Author,Folder,Source,Year,Rating,Favorite,\n"
             "DateAdded) that import reads back, or as a fortune file that strfile and\n"
             "fortune read: each quotation a cookie with \"-- Author, Source\" under it; a\n"
             "line of a text holding only \"%\" is written with one \"%\" more.\n"
             "Exit status: 0 when written; 1 when the database cannot be read or the output\n"
             "written; 2 for a usage error or an unknown folder."),
         {{QStringLiteral("format"), QStringLiteral("json|csv|fortune"),
           QStringLiteral("the format (json)")},
          {QStringLiteral("folder"), QStringLiteral("NAME"),
           QStringLiteral("only the quotations filed in this folder")}}},
        {QStringLiteral("duplicates"),
         {kDbDir},
         0,
         QStringLiteral("list groups of quotations with the same text"),
         QStringLiteral(
             "Lists the groups of live quotations whose texts are the same once case,\n"
             "spaces and punctuation are left aside; with --similarity N (50 to 99) also\n"
             "those whose texts share at least N per cent of their runs of three words.\n"
             "Each quotation is shown as ID<TAB>FOLDERS<TAB>AUTHOR<TAB>START OF TEXT, ID\n"
             "being its index in the quotes of export; groups are separated by an empty\n"
             "line.\n"
             "Exit status: 0 when groups were found; 1 when none were, or the database\n"
             "cannot be read; 2 for a usage error."),
         {{QStringLiteral("similarity"), QStringLiteral("N"),
           QStringLiteral("also nearly the same texts, N per cent alike (100: the same only)")},
          jsonFormat(QStringLiteral("the groups"))}},
        {QStringLiteral("print"),
         {kDbDir},
         0,
         QStringLiteral("a folder or an author as a PDF file"),
         QStringLiteral(
             "Writes the quotations of a folder or an author as a PDF file, laid out as the\n"
             "program prints them; an author may be named \"Surname, First name\"; FILE -\n"
             "writes the PDF to the standard output.\n"
             "Exit status: 0 when written; 1 when the database cannot be read or the file\n"
             "written; 2 for a usage error or an unknown folder or author."),
         {{QStringLiteral("folder"), QStringLiteral("NAME"), QStringLiteral("print this folder")},
          {QStringLiteral("author"), QStringLiteral("SURNAME"),
           QStringLiteral("print this author's quotations")},
          {QStringLiteral("pdf"), QStringLiteral("FILE"),
           QStringLiteral("the PDF file to write (needed)")},
          {QStringLiteral("year"), {}, QStringLiteral("show each quotation's year")},
          {QStringLiteral("rating"), {}, QStringLiteral("show each quotation's rating")},
          {QStringLiteral("source"), {}, QStringLiteral("show each quotation's source")},
          {QStringLiteral("no-author"), {}, QStringLiteral("leave out the author's name")}}},
        {QStringLiteral("check"),
         {kDbDir},
         0,
         QStringLiteral("report each file's version, records and damage"),
         QStringLiteral("Reports each file's version, records and damage.\n"
                        "Exit status: 0 when all is well; 1 otherwise; 2 for a usage error."),
         {}},
        {QStringLiteral("upgrade"),
         {kDbDir},
         0,
         QStringLiteral("rewrite the database in the current file format"),
         QStringLiteral("Rewrites the database in the current file format; refused while the\n"
                        "program has the database open.\n"
                        "Exit status: 0 when done; 1 when it cannot be done; 2 for a usage\n"
                        "error."),
         {}},
        {QStringLiteral("merge"),
         {kDbDir, QStringLiteral("OTHER_DIR")},
         1,
         QStringLiteral("take in another copy of the database, or its conflict copies"),
         QStringLiteral(
             "Takes into DB_DIR what another copy of the same database (another machine's,\n"
             "a synced folder's) holds that DB_DIR lacks; OTHER_DIR is only read. Without\n"
             "OTHER_DIR, takes in the conflict copies Syncthing, Nextcloud/ownCloud or\n"
             "Dropbox left beside the files, then moves them into\n"
             "DB_DIR/backups/conflict-copies-YYYYMMDD-HHMMSS/.\n"
             "Quotations are matched by text, author, source, year and date added; one\n"
             "that differs in anything else is kept in both versions, in the folder\n"
             "\"Merge conflicts\". Authors are matched by name, folders by path. The files\n"
             "as they were are kept as a backup first. Merging again changes nothing.\n"
             "Exit status: 0 when merged (or nothing was new); 1 when a copy cannot be\n"
             "read or the result written (nothing changed); 2 for a usage error."),
         {}},
        {QStringLiteral("backup"),
         {kDbDir},
         0,
         QStringLiteral("copy the three files into DB_DIR/backups/"),
         QStringLiteral("Copies the three files into DB_DIR/backups/YYYYMMDD-HHMMSS/.\n"
                        "Exit status: 0 when done; 1 when it cannot be done; 2 for a usage\n"
                        "error."),
         {keep}},
        {QStringLiteral("restore"),
         {kDbDir, QStringLiteral("BACKUP_NAME")},
         0,
         QStringLiteral("put a backup in place of the files"),
         QStringLiteral("Puts a backup in place of the files, which become a backup first;\n"
                        "refused while the program has the database open.\n"
                        "Exit status: 0 when done; 1 when it cannot be done; 2 for a usage\n"
                        "error."),
         {keep}},
    };
}

// The left column of an option's row: "--folder NAME" for an option with a value, "--favourites"
// alone for a switch. The dashes are added here because the table holds names without them.
QString optionNames(const CliOption& o)
{
    QString s = QStringLiteral("--") + o.name;
    if (!o.valueName.isEmpty())
        s += QLatin1Char(' ') + o.valueName;
    return s;
}

// Puts brackets around the arguments that may be left out. For merge, with two arguments of which
// one is optional, the result is "pithbook-cli merge [OPTIONS] DB_DIR [OTHER_DIR]".
QString usageLine(const CliCommand& c)
{
    QString line = QStringLiteral("pithbook-cli ") + c.name + QStringLiteral(" [OPTIONS]");
    // Index size - optionalArguments is the first optional one: 2 - 1 = 1 for merge, so OTHER_DIR
    // is bracketed; 1 - 1 = 0 for init, so even DB_DIR is; 2 - 0 = 2 for import, which no index
    // reaches.
    for (qsizetype i = 0; i < c.arguments.size(); ++i)
        line += i >= c.arguments.size() - c.optionalArguments
                    ? QStringLiteral(" [%1]").arg(c.arguments[i])
                    : QLatin1Char(' ') + c.arguments[i];
    return line;
}

// Two columns, the second starting at `width`.
QString columns(const QList<QPair<QString, QString>>& rows, int width)
{
    QString text;
    // Each row ends in a line break, so the result can be followed directly by more text. The
    // right column is not wrapped: a long help text simply runs on.
    for (const auto& [left, right] : rows) {
        text += QStringLiteral("  ") + left;
        // The 2 is the indent. A left part that would reach the second column gets a line of its
        // own, and the right part starts on the next line after `width` spaces. With width 30,
        // "--map COL=FIELD,..." has 19 characters and is padded with 30 - 2 - 19 = 9 spaces, while
        // "--from csv|clippings|fortune|json" has 33 and is broken. Testing with >= rather than >
        // leaves at least one space between the columns, and keeps the padding count from falling
        // to zero or below.
        if (left.size() + 2 >= width)
            text += QLatin1Char('\n') + QString(width, QLatin1Char(' '));
        else
            text += QString(width - 2 - int(left.size()), QLatin1Char(' '));
        text += right + QLatin1Char('\n');
    }
    return text;
}

} // namespace

const QList<CliCommand>& CliCommands()
{
    // A local static is built once, on the first call, and lives until the program ends. The
    // references and pointers to its entries that are handed out therefore stay valid, and nobody
    // has to free them.
    static const QList<CliCommand> commands = makeCommands();
    return commands;
}

// Compares the whole name, case included: "Add" or "ad" finds nothing. The result is null for an
// unknown name, so the caller must test it before use; otherwise it points into the table of
// CliCommands and is not to be deleted.
const CliCommand* FindCliCommand(const QString& name)
{
    for (const CliCommand& c : CliCommands())
        if (c.name == name)
            return &c;
    return nullptr;
}

// The name is given with its dashes, as ParseCommandArgs stores it: has("--folder"), since
// has("folder") is false whatever was typed. It also tells an option given with an empty value
// (--folder=) from one not given, which value() cannot do as both come out empty.
bool ParsedArgs::has(const char* option) const
{
    const QString name = QString::fromLatin1(option);
    return values.count(name) || flags.count(name);
}

QString ParsedArgs::value(const char* option) const
{
    const auto it = values.find(QString::fromLatin1(option));
    // last() needs a list that is not empty. That holds because ParseCommandArgs makes an entry
    // only for an option that was set, and parsing fails when its value is missing.
    return it == values.end() ? QString() : it->second.last();
}

// For the repeatable options: gives their values in the order typed, or an empty list, so a caller
// can loop over the result without asking has() first.
QStringList ParsedArgs::all(const char* option) const
{
    const auto it = values.find(QString::fromLatin1(option));
    return it == values.end() ? QStringList() : it->second;
}

// The order of the checks matters: first the options' syntax, then --help, then repeated options,
// and the number of positional arguments last. On a return other than -1 `parsed` must not be
// used: it may be untouched or only partly filled.
int ParseCommandArgs(const CliCommand& command, const QStringList& args, ParsedArgs& parsed,
                     QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    // With this mode -folder is read as --folder rather than as the run of one-letter options f,
    // o, l and so on. -h still works, because "h" is registered as a name of the help option.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Registered by hand under two names instead of through Qt's addHelpOption, so the help shown
    // is the text of CommandHelp. For the same reason the table must not hold an option called
    // "help" or "h".
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    for (const CliOption& o : command.options)
        parser.addOption(QCommandLineOption(o.name, o.help, o.valueName));
    // parse() skips the first entry as the program's name, so one is put in front; without it the
    // first real argument would be lost. parse() is used rather than process(), which would end
    // the program itself on an error instead of returning the status through UsageError.
    if (!parser.parse(QStringList{QStringLiteral("pithbook-cli")} + args))
        return UsageError(command.name, parser.errorText(), err);
    // Tested before the positional arguments are counted, so "add --help" shows the help although
    // DB_DIR is missing. An unknown option beside --help is still a usage error, as parse() has
    // failed by then.
    if (parser.isSet(QStringLiteral("help"))) {
        out << CommandHelp(command);
        return 0;
    }
    // Clears what an earlier call may have left, so that a reused object does not keep old flags
    // or values.
    parsed = {};
    for (const CliOption& o : command.options) {
        if (!parser.isSet(o.name))
            continue;
        const QString key = QStringLiteral("--") + o.name;
        // Switches go into a set, so giving one twice is the same as giving it once. Only options
        // with a value are refused when repeated.
        if (o.valueName.isEmpty()) {
            parsed.flags.insert(key);
            continue;
        }
        const QStringList values = parser.values(o.name);
        // Without this check the last of two values would win silently in value(), and the first
        // be ignored. "random DB --count 2 --count 3" ends here with "--count is given twice".
        if (values.size() > 1 && !o.repeatable)
            return UsageError(command.name, QStringLiteral("%1 is given twice").arg(key), err);
        parsed.values[key] = values;
    }
    parsed.positionals = parser.positionalArguments();
    const qsizetype most = command.arguments.size();
    const qsizetype least = most - command.optionalArguments;
    // The count must lie between least and most, both included. For merge these are 2 - 1 = 1 and
    // 2, for import 2 and 2, and for init 0 and 1. This is what lets a command index the arguments
    // it requires in positionals without checking again.
    if (parsed.positionals.size() < least || parsed.positionals.size() > most)
        return UsageError(
            command.name,
            QStringLiteral("expected %1").arg(command.arguments.join(QLatin1Char(' '))), err);
    // No exit status is negative, so -1 cannot be mistaken for the 0 of a help page or the 2 of a
    // usage error.
    return -1;
}

// Returns the status so that a caller can tell the error and leave in one statement: return
// UsageError(...). The reason should carry no full stop or line break, since the line break is
// added here.
int UsageError(const QString& command, const QString& why, QTextStream& err)
{
    err << "pithbook-cli " << command << ": " << why << "\nTry 'pithbook-cli " << command
        << " --help'.\n";
    return 2;
}

// Puts the usage line, the description and the options one below the other, each part separated by
// an empty line. The -h row is added here since it is not in the table, just as ParseCommandArgs
// registers that option apart from the table's.
QString CommandHelp(const CliCommand& c)
{
    QList<QPair<QString, QString>> rows;
    for (const CliOption& o : c.options)
        rows << qMakePair(optionNames(o), o.help);
    rows << qMakePair(QStringLiteral("-h, --help"), QStringLiteral("show this help"));
    // 30 is where the help texts begin: an option of up to 27 characters, value name included,
    // shares the line with its text, and a longer one is put above it.
    return QStringLiteral("Usage: ") + usageLine(c) + QStringLiteral("\n\n") + c.description +
           QStringLiteral("\n\nOptions:\n") + columns(rows, 30);
}

// Lists name and summary of the commands in table order. Column 14 leaves room for names of up to
// 11 characters; the longest at present, "duplicates", has 10 and is followed by two spaces. A
// longer name would still print, but with its summary on the next line.
QString Overview()
{
    QList<QPair<QString, QString>> rows;
    for (const CliCommand& c : CliCommands())
        rows << qMakePair(c.name, c.summary);
    return QStringLiteral(
               "Usage: pithbook-cli COMMAND [OPTIONS] [DB_DIR] [ARGS]\n"
               "\n"
               "Works on one Pithbook database directory (the folder holding Quotes.pbd,\n"
               "Authors.pbd and Categories.pbd, whatever the case of their names).\n"
               "Options take their value as --opt VALUE or --opt=VALUE.\n"
               "\n"
               "Commands:\n") +
           columns(rows, 14) +
           QStringLiteral("\n"
                          "pithbook-cli COMMAND --help (or pithbook-cli help COMMAND) shows a\n"
                          "command's options and exit status.\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help  show this help\n"
                          "  --version   show the version\n");
}
