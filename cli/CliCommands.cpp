#include "CliCommands.h"

#include "storage/DatabaseDir.h"
#include "storage/DatabaseLock.h"
#include "storage/TDateTime.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

// Names the files a database directory lacks; empty when it has all three.
QStringList missingFiles(const QString& dbDir)
{
    QStringList missing;
    for (DbFile f : {DbFile::Folders, DbFile::Quotes, DbFile::Authors})
        if (!QFileInfo(DatabaseFilePath(dbDir, f)).isFile())
            missing << CanonicalFileName(f);
    return missing;
}

bool requireDatabase(const QString& dbDir, QTextStream& err)
{
    if (!QFileInfo(dbDir).isDir()) {
        err << "pithbook-cli: " << dbDir << ": no such directory\n";
        return false;
    }
    const QStringList missing = missingFiles(dbDir);
    if (!missing.isEmpty()) {
        err << "pithbook-cli: " << dbDir << " is not a Pithbook database: missing "
            << missing.join(QStringLiteral(", ")) << "\n";
        return false;
    }
    return true;
}

// Commands that write hold the database's lock while they work, and refuse
// while another program (the desktop program, say) has the database open.
bool takeLock(const QString& dbDir, DatabaseLock& lock, QTextStream& err)
{
    if (lock.lock(dbDir) != DatabaseLock::Outcome::InUse)
        return true;
    err << "pithbook-cli: the database is in use by " << lock.holder() << "; nothing was written\n";
    return false;
}

// Reports unreadable files (returns false) and warns about damaged ones.
bool reportLoad(const DatabaseLoadReport& report, QTextStream& err)
{
    bool readable = true;
    for (const FileReport* r : {&report.folders, &report.quotes, &report.authors}) {
        const QString name = QFileInfo(r->path).fileName();
        if (r->isUnreadable()) {
            err << "pithbook-cli: cannot read " << r->path << ": " << r->problems.join(QLatin1Char(' '))
                << "\n";
            readable = false;
        } else if (r->isDamaged()) {
            err << "pithbook-cli: warning: " << name << " is damaged; only what could be read is used: "
                << r->problems.join(QLatin1Char(' ')) << "\n";
        }
    }
    return readable;
}

// One folder's own fields, without its children.
QJsonObject folderFields(const FolderNode* n, int depth)
{
    const TFolderNodeData& d = n->data();
    return QJsonObject{{QStringLiteral("FolderId"), d.FolderId},
                       {QStringLiteral("Name"), d.Name.text()},
                       {QStringLiteral("Level"), depth},
                       {QStringLiteral("Expanded"), n->isExpanded()},
                       {QStringLiteral("QuoteCount"), d.QuoteCount},
                       {QStringLiteral("FlagMarker"), d.FlagMarker},
                       {QStringLiteral("IconIndex"), d.IconIndex},
                       {QStringLiteral("TextColor"), d.TextColor}};
}

// The folder tree as nested JSON, written without recursion: a damaged file
// can hold a chain of folders far deeper than any call stack.
QByteArray foldersJson(const FolderTree& tree)
{
    QByteArray out = "[";
    struct Open {
        const FolderNode* node;
        int nextChild;
    };
    std::vector<Open> stack;
    auto begin = [&out, &stack](const FolderNode* n, bool first) {
        if (!first)
            out += ',';
        QByteArray fields = QJsonDocument(folderFields(n, int(stack.size()))).toJson(QJsonDocument::Compact);
        fields.chop(1); // the closing brace comes after the children
        out += fields + ",\"children\":[";
        stack.push_back({n, 0});
    };
    for (int i = 0; i < tree.topLevelCount(); ++i) {
        begin(tree.topLevel(i), i == 0);
        while (!stack.empty()) {
            Open& top = stack.back();
            if (top.nextChild < top.node->childCount()) {
                const int k = top.nextChild++;
                begin(top.node->child(k), k == 0);
            } else {
                out += "]}";
                stack.pop_back();
            }
        }
    }
    return out + "]";
}

QJsonObject authorJson(const TAuthorNodeData& a)
{
    return QJsonObject{{QStringLiteral("AuthorId"), a.AuthorId},
                       {QStringLiteral("Surname"), a.Surname.text()},
                       {QStringLiteral("FirstName"), a.FirstName.text()},
                       {QStringLiteral("QuoteCount"), a.QuoteCount},
                       {QStringLiteral("BirthDate"), DateTimeValue::isoText(a.BirthDate)},
                       {QStringLiteral("DeathDate"), DateTimeValue::isoText(a.DeathDate)},
                       {QStringLiteral("Email"), a.Email.text()},
                       {QStringLiteral("HomePage"), a.HomePage.text()},
                       {QStringLiteral("Description"), a.Description.text()}};
}

QJsonObject quoteJson(const TQuoteNodeData& q)
{
    QJsonArray folderIds;
    for (auto id : q.FolderIds)
        folderIds.append(id);
    return QJsonObject{{QStringLiteral("FolderIds"), folderIds},
                       {QStringLiteral("AuthorId"), q.AuthorId},
                       {QStringLiteral("Text"), Win1252::toUnicode(q.Text)},
                       {QStringLiteral("Source"), q.Source.text()},
                       {QStringLiteral("DateAdded"), DateTimeValue::isoText(q.DateAdded)},
                       {QStringLiteral("QuoteYear"), q.QuoteYear},
                       {QStringLiteral("IconIndex"), q.IconIndex},
                       {QStringLiteral("Rating"), q.Rating},
                       {QStringLiteral("Favorite"), q.Favorite != 0},
                       {QStringLiteral("FontName"), q.FontName.text()},
                       {QStringLiteral("TextColor"), q.TextColor},
                       {QStringLiteral("FontSize"), q.FontSize},
                       {QStringLiteral("Bold"), q.Bold != 0},
                       {QStringLiteral("Underline"), q.Underline != 0},
                       {QStringLiteral("StrikeOut"), q.StrikeOut != 0},
                       {QStringLiteral("Italic"), q.Italic != 0},
                       {QStringLiteral("Edition"), q.Edition.text()},
                       {QStringLiteral("PageNumber"), q.PageNumber.text()},
                       {QStringLiteral("Publisher"), q.Publisher.text()},
                       {QStringLiteral("City"), q.City.text()},
                       {QStringLiteral("Language"), q.Language.text()},
                       {QStringLiteral("CopyrightDate"), DateTimeValue::isoText(q.CopyrightDate)}};
}

void printFileReport(const FileReport& r, QTextStream& out)
{
    out << QFileInfo(r.path).fileName() << ": ";
    switch (r.state) {
    case FileReport::State::Missing:
        out << "missing\n";
        return;
    case FileReport::State::Unreadable:
        out << "unreadable, " << r.fileSize << " bytes\n";
        break;
    case FileReport::State::Read:
        out << r.version << ", " << r.fileSize << " bytes, " << r.records << " record(s), "
            << r.tombstones << " deleted\n";
        break;
    }
    for (const QString& p : r.problems)
        out << "  problem: " << p << "\n";
    for (const QString& n : r.notes)
        out << "  note: " << n << "\n";
}

} // namespace

int ExportCommand(const QString& dbDir, QTextStream& out, QTextStream& err)
{
    if (!requireDatabase(dbDir, err))
        return 1;
    Database db;
    const DatabaseLoadReport report = LoadDatabase(dbDir, db, /*keepCopies=*/false);
    if (!reportLoad(report, err))
        return 1;

    QJsonArray authors, quotes;
    for (const auto& a : db.authors.items())
        if (a.isLive())
            authors.append(authorJson(a));
    for (const auto& q : db.quotes)
        if (q.isLive())
            quotes.append(quoteJson(q));
    out << "{\"NextFolderId\":" << db.NextFolderId << ",\"folders\":" << QString::fromUtf8(foldersJson(db.folders))
        << ",\"authors\":" << QString::fromUtf8(QJsonDocument(authors).toJson(QJsonDocument::Compact))
        << ",\"quotes\":" << QString::fromUtf8(QJsonDocument(quotes).toJson(QJsonDocument::Compact)) << "}\n";
    return 0;
}

int CheckCommand(const QString& dbDir, QTextStream& out, QTextStream& err)
{
    if (!QFileInfo(dbDir).isDir()) {
        err << "pithbook-cli: " << dbDir << ": no such directory\n";
        return 1;
    }
    Database db;
    const DatabaseLoadReport report = LoadDatabase(dbDir, db, /*keepCopies=*/false);
    bool allWell = true;
    for (const FileReport* r : {&report.folders, &report.quotes, &report.authors}) {
        printFileReport(*r, out);
        allWell = allWell && r->state == FileReport::State::Read && r->problems.isEmpty();
    }

    // Cross references: quotations whose author or folders are gone.
    QSet<std::int32_t> folderIds;
    db.folders.forEachPreOrder([&folderIds](FolderNode* n) { folderIds.insert(n->data().FolderId); });
    int withoutAuthor = 0, withoutFolder = 0;
    for (const auto& q : db.quotes) {
        if (!q.isLive())
            continue;
        withoutAuthor += db.FindAuthorById(q.AuthorId) < 0;
        bool filed = false;
        for (auto id : q.FolderIds)
            filed = filed || (id > 0 && folderIds.contains(id));
        withoutFolder += !filed;
    }
    if (withoutAuthor)
        out << "note: " << withoutAuthor << " quotation(s) name an author id that no author has\n";
    if (withoutFolder)
        out << "note: " << withoutFolder << " quotation(s) are filed in no existing folder\n";
    out << (allWell ? "All is well.\n" : "Problems found.\n");
    return allWell ? 0 : 1;
}

int UpgradeCommand(const QString& dbDir, QTextStream& out, QTextStream& err)
{
    if (!requireDatabase(dbDir, err))
        return 1;
    DatabaseLock lock;
    if (!takeLock(dbDir, lock, err))
        return 1;
    Database db;
    DatabaseLoadReport report = LoadDatabase(dbDir, db, /*keepCopies=*/false);
    if (!reportLoad(report, err)) {
        err << "pithbook-cli: nothing was written\n";
        return 1;
    }
    // What a damaged file held beyond what could be read survives in a copy.
    for (FileReport* r : {&report.folders, &report.quotes, &report.authors}) {
        if (!r->isDamaged())
            continue;
        r->keptCopy = KeepCopyOfFile(r->path);
        if (r->keptCopy.isEmpty()) {
            err << "pithbook-cli: cannot keep a copy of " << r->path << "; nothing was written\n";
            return 1;
        }
        err << "pithbook-cli: a copy of the damaged file was kept as " << r->keptCopy << "\n";
    }
    const SaveResult saved = SaveDatabase(dbDir, db);
    if (!saved.ok()) {
        err << "pithbook-cli: cannot write " << saved.path << ": " << saved.error << "\n";
        return 1;
    }
    out << "Upgraded " << dbDir << ": " << db.liveQuoteCount() << " quotation(s), "
        << db.liveAuthorCount() << " author(s), " << db.folders.nodeCount() << " folder(s)\n";
    return 0;
}
