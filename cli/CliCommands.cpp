#include "CliCommands.h"

#include "storage/DatabaseDir.h"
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
            missing << CanonicalFileName(f).toLower();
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

QJsonObject folderJson(const FolderNode* n)
{
    const TFolderNodeData& d = n->data();
    QJsonArray children;
    for (int i = 0; i < n->childCount(); ++i)
        children.append(folderJson(n->child(i)));
    return QJsonObject{{QStringLiteral("FolderId"), d.FolderId},
                       {QStringLiteral("Name"), d.Name.text()},
                       {QStringLiteral("Level"), n->depth()},
                       {QStringLiteral("Expanded"), n->isExpanded()},
                       {QStringLiteral("QuoteCount"), d.QuoteCount},
                       {QStringLiteral("FlagMarker"), d.FlagMarker},
                       {QStringLiteral("IconIndex"), d.IconIndex},
                       {QStringLiteral("TextColor"), d.TextColor},
                       {QStringLiteral("children"), children}};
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

    QJsonArray folders, authors, quotes;
    for (int i = 0; i < db.folders.topLevelCount(); ++i)
        folders.append(folderJson(db.folders.topLevel(i)));
    for (const auto& a : db.authors.items())
        if (a.isLive())
            authors.append(authorJson(a));
    for (const auto& q : db.quotes)
        if (q.isLive())
            quotes.append(quoteJson(q));
    const QJsonObject root{{QStringLiteral("NextFolderId"), db.NextFolderId},
                           {QStringLiteral("folders"), folders},
                           {QStringLiteral("authors"), authors},
                           {QStringLiteral("quotes"), quotes}};
    out << QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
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
