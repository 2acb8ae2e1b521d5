/*
 * Merges a JSON export into an open database. ImportJsonExport checks the shape of the whole file
 * and asks the progress callback before anything changes, then runs JsonImporter over folders,
 * authors and quotations in that order. The first two steps match the file's entries by name or
 * make new ones, and record which database folder id or author index each id of the file stands
 * for. The quotations are then translated through those two maps, so they have to come last.
 */
#include "JsonImport.h"

#include "StoredText.h"
#include "TDateTime.h"
#include "Win1252.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSet>

namespace
{

// Its message promises that nothing was imported, so it may be used only before the database is
// changed.
ImportReport failed(const QString& why)
{
    ImportReport r;
    r.outcome = ImportReport::Outcome::Failed;
    r.error = QStringLiteral("The file cannot be read: %1. Nothing was imported.").arg(why);
    return r;
}

template <int N> void setText(ShortString<N>& field, const QJsonValue& v)
{
    field.assign(StoredText::encodeCut(v.toString(), N));
}

// Booleans become 1 or 0. A missing value, one that is no whole number, or one beyond 32 bits
// gives `otherwise`: 3000000000 is not cut down to some other number.
std::int32_t intOf(const QJsonValue& v, std::int32_t otherwise = 0)
{
    if (v.isBool())
        return v.toBool() ? 1 : 0;
    const qint64 n = v.toInteger(otherwise);
    return n < INT32_MIN || n > INT32_MAX ? otherwise : std::int32_t(n);
}

std::uint8_t flagOf(const QJsonValue& v)
{
    return intOf(v) != 0 ? 1 : 0;
}

// A missing, empty or unreadable date becomes 0, so one bad date does not stop the import.
TDateTime dateOf(const QJsonValue& v)
{
    const QString text = v.toString();
    if (text.isEmpty())
        return 0;
    const QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
    return dt.isValid() ? DateTimeValue::fromQDateTime(dt) : 0;
}

QString withCrLf(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString t = text;
    return t.replace(lineBreak, QStringLiteral("\r\n"));
}

FolderNode* childNamed(const FolderNode* parent, QByteArrayView name)
{
    for (int i = 0; i < parent->childCount(); ++i)
        if (Win1252::equalsAZ(parent->child(i)->data().Name.view(), name))
            return parent->child(i);
    return nullptr;
}

// Holds the state of one import. folders and authors fill the maps that quotes reads, and each is
// meant to run once, since a second run would add the counts again.
class JsonImporter
{
public:
    JsonImporter(Database& db, ImportReport& report) : m_db(db), m_report(report) {}

    void folders(const QJsonArray& top, std::int32_t nextFolderId);
    void authors(const QJsonArray& list);
    void quotes(const QJsonArray& list);

private:
    FolderNode* folder(FolderNode* parent, const QJsonObject& o, bool isTop);
    std::int32_t authorOf(std::int32_t fileId);

    Database& m_db;
    ImportReport& m_report;
    QHash<std::int32_t, std::int32_t> m_folderIds; // the file's -> the database's
    QSet<std::int32_t> m_namedFolders;             // folder ids the database's quotations name
    QSet<std::int32_t> m_madeFolders;
    QHash<std::int32_t, int> m_authors; // the file's id -> index in the author list
    QSet<int> m_foundAuthors;           // indexes of authors that were there before
    QHash<int, int> m_countRaise;       // found author index -> quotations added
};

// The folder a file's folder stands for, found under `parent` or made there.
FolderNode* JsonImporter::folder(FolderNode* parent, const QJsonObject& o, bool isTop)
{
    // The name is cut as for storing before the search, so a long name still matches the folder
    // that holds its cut form.
    const QByteArray name = StoredText::encodeCut(o.value("Name").toString(), 80);
    const std::int32_t fileId = intOf(o.value("FolderId"), -1);
    FolderNode* node = nullptr;
    // The file's first top folder stands for the database's first one whatever the two are called,
    // so the trees are joined at the root instead of lying side by side.
    if (isTop)
        node = m_db.folders.firstNode();
    else if (parent)
        node = childNamed(parent, name);
    else
        for (int i = 0; i < m_db.folders.topLevelCount() && !node; ++i)
            if (Win1252::equalsAZ(m_db.folders.topLevel(i)->data().Name.view(), name))
                node = m_db.folders.topLevel(i);
    if (!node) {
        FolderRecord d;
        d.Name.assign(name);
        d.QuoteCount = intOf(o.value("QuoteCount"));
        // A quotation may still name a folder that is gone: its id is not
        // given to another.
        const bool free = fileId > 0 && !m_db.FindFolderNode(fileId) && !m_namedFolders.contains(fileId);
        // The file's id is kept when it is free, otherwise the next one is given: with
        // NextFolderId at 120, an id already in use becomes 121. NextFolderId is then raised to
        // cover a kept id that is higher, so it is not given out again.
        d.FolderId = free ? fileId : m_db.NextFolderId + 1;
        m_db.NextFolderId = std::max(m_db.NextFolderId, d.FolderId);
        node = m_db.folders.insert(parent, d);
        m_madeFolders.insert(d.FolderId);
        ++m_report.foldersMade;
    }
    FolderRecord& d = m_db.folders.edit(node);
    // A folder made by this import got the file's count when it was made. One that was there
    // before has its own count, to which the file's is added.
    if (!m_madeFolders.contains(d.FolderId))
        d.QuoteCount += intOf(o.value("QuoteCount"));
    // Applies to found folders too: marker, icon, colour and expanded state of the file replace
    // those of the database.
    d.FlagMarker = intOf(o.value("FlagMarker"));
    d.IconIndex = intOf(o.value("IconIndex"));
    d.TextColor = intOf(o.value("TextColor"));
    node->setExpanded(o.value("Expanded").toBool(true));
    d.Expanded = node->isExpanded() ? 1 : 0;
    // Needed even when the id was kept, because quotes turns ids missing from this map into 0.
    if (fileId >= 0)
        m_folderIds.insert(fileId, d.FolderId);
    return node;
}

// Without recursion: a tree may be deeper than any call stack.
void JsonImporter::folders(const QJsonArray& top, std::int32_t nextFolderId)
{
    struct Open {
        FolderNode* node;
        QJsonArray children;
        qsizetype next;
    };
    // Has to be complete before the first call of folder, which consults it before giving an id of
    // the file to a new folder.
    for (const QuoteRecord& q : m_db.quotes)
        for (const std::int32_t id : q.FolderIds)
            if (id > 0)
                m_namedFolders.insert(id);
    for (qsizetype t = 0; t < top.size(); ++t) {
        const QJsonObject o = top[t].toObject();
        std::vector<Open> stack;
        // In a database without folders, the first entry is no special case and is looked up by
        // name or made like the other top folders.
        stack.push_back({folder(nullptr, o, t == 0 && m_db.folders.firstNode()),
                         o.value("children").toArray(), 0});
        while (!stack.empty()) {
            // This reference is valid only until the push_back at the end of the loop, which may
            // move the stack's elements. Nothing may use it after that.
            Open& open = stack.back();
            if (open.next >= open.children.size()) {
                stack.pop_back();
                continue;
            }
            // The position moves on before the child is opened, so the loop goes on with the next
            // sibling once the child's own branch is done.
            const QJsonObject child = open.children[open.next++].toObject();
            FolderNode* node = folder(open.node, child, false);
            stack.push_back({node, child.value("children").toArray(), 0});
        }
    }
    // The file's own counter is taken over if it is higher, so ids it had already passed are not
    // given to later folders.
    m_db.NextFolderId = std::max(m_db.NextFolderId, nextFolderId);
    if (m_report.foldersMade)
        m_db.TreeModified = true;
}

void JsonImporter::authors(const QJsonArray& list)
{
    // Ids in use: a quotation keeps the id of its deleted author.
    QSet<std::int32_t> taken;
    for (const AuthorRecord& a : m_db.authors.items())
        taken.insert(a.AuthorId);
    for (const QuoteRecord& q : m_db.quotes)
        taken.insert(q.AuthorId);
    // All lookups are made before the first author is appended, so `found` can only name an author
    // that was there before the import. Two authors of the same name in the file therefore stay
    // two.
    std::vector<std::pair<AuthorRecord, int>> read; // the record, the author found
    for (const QJsonValue& v : list) {
        const QJsonObject o = v.toObject();
        AuthorRecord a;
        a.AuthorId = intOf(o.value("AuthorId"), -1);
        setText(a.Surname, o.value("Surname"));
        setText(a.FirstName, o.value("FirstName"));
        a.QuoteCount = intOf(o.value("QuoteCount"));
        a.BirthDate = dateOf(o.value("BirthDate"));
        a.DeathDate = dateOf(o.value("DeathDate"));
        setText(a.Email, o.value("Email"));
        setText(a.HomePage, o.value("HomePage"));
        setText(a.Description, o.value("Description"));
        read.emplace_back(a, m_db.FindAuthorByName(a.Surname.view(), a.FirstName.view()));
    }
    for (auto& [a, found] : read) {
        const std::int32_t fileId = a.AuthorId;
        // A found author keeps its own dates, addresses and description. Only its count changes,
        // through m_countRaise.
        if (found >= 0) {
            m_authors.insert(fileId, found);
            m_foundAuthors.insert(found);
            continue;
        }
        // Ids below 100, which include the -1 of a missing id, are not taken over from the file,
        // nor are ids already in use.
        if (fileId < 100 || taken.contains(fileId))
            a.AuthorId = m_db.NewAuthorId();
        // Also covers ids given during this loop, so a later author of the file with the same id
        // gets a new one.
        taken.insert(a.AuthorId);
        // Stores the position in the list, not the id; this relies on append leaving the earlier
        // records where they are.
        m_authors.insert(fileId, m_db.authors.append(a));
        ++m_report.authorsMade;
    }
}

// The author a quotation of the file names, as an index in the author list.
std::int32_t JsonImporter::authorOf(std::int32_t fileId)
{
    // An id that the file's authors do not list leads to the author "Unknown", found or made. The
    // answer is remembered under that id, so the search is made once for each such id.
    auto it = m_authors.constFind(fileId);
    if (it == m_authors.cend()) {
        int unknown = m_db.FindAuthorByName("Unknown", "");
        if (unknown < 0) {
            AuthorRecord a;
            a.AuthorId = m_db.NewAuthorId();
            a.Surname.assign("Unknown");
            unknown = m_db.authors.append(a);
            ++m_report.authorsMade;
        }
        // Counted like an author that was there before: a record made here brings no count from
        // the file, so each quotation has to raise it.
        m_foundAuthors.insert(unknown);
        it = m_authors.insert(fileId, unknown);
    }
    // Authors made from the file already carry the file's count; raising it here would count their
    // quotations twice. Since every call counts, it must be made exactly once for a quotation.
    if (m_foundAuthors.contains(*it))
        ++m_countRaise[*it];
    return m_db.authors[*it].AuthorId;
}

// Appends every quotation of the file without looking for one that is already there, so importing
// the same file twice gives each of them twice.
void JsonImporter::quotes(const QJsonArray& list)
{
    m_db.quotes.reserve(m_db.quotes.size() + std::size_t(list.size()));
    for (const QJsonValue& v : list) {
        const QJsonObject o = v.toObject();
        QuoteRecord q;
        const QJsonArray slots = o.value("FolderIds").toArray();
        for (std::size_t s = 0; s < q.FolderIds.size(); ++s) {
            const std::int32_t id = s < std::size_t(slots.size()) ? intOf(slots[qsizetype(s)]) : 0;
            // Values of zero and below are kept as they are, since they stand for no folder of the
            // file. A positive id is translated, and becomes 0 when the file's tree has no such
            // folder. Each id stays in its slot.
            q.FolderIds[s] = id <= 0 ? id : m_folderIds.value(id, 0);
        }
        q.AuthorId = authorOf(intOf(o.value("AuthorId"), -1));
        setText(q.Source, o.value("Source"));
        q.DateAdded = dateOf(o.value("DateAdded"));
        q.QuoteYear = intOf(o.value("QuoteYear"));
        q.IconIndex = intOf(o.value("IconIndex"));
        q.Rating = intOf(o.value("Rating"));
        q.Favorite = intOf(o.value("Favorite")) != 0 ? 1 : 0;
        setText(q.FontName, o.value("FontName"));
        q.TextColor = intOf(o.value("TextColor"));
        q.FontSize = intOf(o.value("FontSize"));
        q.Bold = flagOf(o.value("Bold"));
        q.Underline = flagOf(o.value("Underline"));
        q.StrikeOut = flagOf(o.value("StrikeOut"));
        q.Italic = flagOf(o.value("Italic"));
        setText(q.Edition, o.value("Edition"));
        setText(q.PageNumber, o.value("PageNumber"));
        setText(q.Publisher, o.value("Publisher"));
        setText(q.City, o.value("City"));
        setText(q.Language, o.value("Language"));
        q.CopyrightDate = dateOf(o.value("CopyrightDate"));
        q.Text = StoredText::encode(withCrLf(o.value("Text").toString()));
        // The length of the encoded text, so it has to be taken after the line ends are changed.
        q.TextLength = std::int32_t(q.Text.size());
        m_db.quotes.push_back(std::move(q));
        ++m_report.imported;
    }
    // Raised together at the end, so each author is edited once however many quotations it gained.
    for (auto it = m_countRaise.cbegin(); it != m_countRaise.cend(); ++it)
        m_db.authors.edit(it.key()).QuoteCount += it.value();
}

} // namespace

// Every return before the importer is created leaves the database unchanged; after that, no step
// can fail or be cancelled.
ImportReport ImportJsonExport(Database& db, QByteArrayView bytes, const ImportProgress& progress)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes.toByteArray(), &error);
    if (doc.isNull())
        return failed(QStringLiteral("it is not JSON (%1 at byte %2)")
                          .arg(error.errorString())
                          .arg(error.offset));
    const QJsonObject root = doc.object();
    // Also catches valid JSON that is no object, such as a bare array: its root is then an empty
    // object that lacks all three lists.
    if (!root.value("quotes").isArray() || !root.value("authors").isArray() ||
        !root.value("folders").isArray())
        return failed(QStringLiteral("it is no export of a Pithbook database (it lacks "
                                     "\"folders\", \"authors\" or \"quotes\")"));
    const QJsonArray quotes = root.value("quotes").toArray();
    ImportReport report;
    report.encoding = TextEncoding::Utf8;
    report.lines = int(quotes.size());
    // Called once, with all bytes reported as read, because the parsing is done in one go. It is
    // the only chance to cancel.
    if (progress && !progress(report.lines, qsizetype(bytes.size()), qsizetype(bytes.size()))) {
        report.outcome = ImportReport::Outcome::Cancelled;
        return report;
    }
    JsonImporter importer(db, report);
    importer.folders(root.value("folders").toArray(), intOf(root.value("NextFolderId")));
    importer.authors(root.value("authors").toArray());
    importer.quotes(quotes);
    return report;
}
