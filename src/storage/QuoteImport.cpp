/*
 * Turns a delimited text file into quotations, authors and folders of the database, and supplies
 * the column codes and value parsers this needs. ImportQuotes gives a DelimitedFileReader to an
 * Importer, whose run() drops the header and passes each further record to importLine(). That
 * finds the author and folders a line names and stages what is new in memory, referring to it by
 * index until ids exist. Only commit(), after the last line, writes to the database, so a failed
 * or cancelled run leaves it as it was. A file that proves not to be UTF-8 is read again by a
 * fresh Importer.
 */
#include "QuoteImport.h"

#include "LargeMemory.h"
#include "TDateTime.h"
#include "TextArena.h"
#include "Win1252.h"
#include "StoredText.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <cstring>
#include <optional>
#include <utility>

// ---- field codes --------------------------------------------------------------

namespace
{
// The caption is shown to the user after translation; the name is an untranslated key that
// fromName() matches exactly.
struct FieldName {
    const char* caption;
    const char* name;
};
// The position in this table is the field code: caption(), fromName() and names() all index by it,
// so the rows must stay in the order of the ImportField codes.
constexpr FieldName kFields[ImportField::Count] = {
    {QT_TRANSLATE_NOOP("ImportField", "Unused"), "unused"},
    {QT_TRANSLATE_NOOP("ImportField", "Source of quotation"), "source"},
    {QT_TRANSLATE_NOOP("ImportField", "Quotation text"), "text"},
    {QT_TRANSLATE_NOOP("ImportField", "Date of quotation"), "year"},
    {QT_TRANSLATE_NOOP("ImportField", "Authors firstname"), "firstname"},
    {QT_TRANSLATE_NOOP("ImportField", "Authors surname"), "surname"},
    {QT_TRANSLATE_NOOP("ImportField", "Authors birthdate"), "birthdate"},
    {QT_TRANSLATE_NOOP("ImportField", "Authors deathdate"), "deathdate"},
    {QT_TRANSLATE_NOOP("ImportField", "Authors e-mail"), "email"},
    {QT_TRANSLATE_NOOP("ImportField", "Authors home page URL"), "homepage"},
    {QT_TRANSLATE_NOOP("ImportField", "Authors description"), "description"},
    {QT_TRANSLATE_NOOP("ImportField", "Quotes folder category name"), "folder"},
    {QT_TRANSLATE_NOOP("ImportField", "Author \"Surname, Forename\""), "author"},
};
} // namespace

QString ImportField::caption(int code)
{
    // The context given here has to equal the one in the QT_TRANSLATE_NOOP marks above, or the
    // translation is not found. A code outside the table gives a null string.
    return code >= 0 && code < Count
               ? QCoreApplication::translate("ImportField", kFields[code].caption)
               : QString();
}

int ImportField::fromName(const QString& name)
{
    for (int i = 0; i < Count; ++i)
        if (name == QLatin1String(kFields[i].name))
            return i;
    // The comparison is case-sensitive, so "text" is found and "Text" gives -1.
    return -1;
}

QStringList ImportField::names()
{
    QStringList out;
    for (const FieldName& f : kFields)
        out << QString::fromLatin1(f.name);
    return out;
}

// When two columns carry the same code, the leftmost one is used. -1 means that no column has it.
int ColumnOfField(const std::vector<int>& fieldOfColumn, int code)
{
    for (std::size_t i = 0; i < fieldOfColumn.size(); ++i)
        if (fieldOfColumn[i] == code)
            return int(i);
    return -1;
}

// Guesses the field of each column from its heading. A heading is reduced to its letters in lower
// case before it is looked up, so "First Name", "first_name" and "FirstName" all become
// "firstname" and match.
std::vector<int> FieldsFromHeader(const QStringList& header)
{
    using namespace ImportField;
    // The names must be written in lower case and with letters only, as the headings are reduced
    // to that form; an entry with a space, digit or underscore could not match.
    static const std::pair<Code, QStringList> kNames[] = {
        {Text, {"quote", "quotation", "text", "quotetext", "saying", "highlight", "content"}},
        {Author, {"author", "by", "authorname", "name"}},
        {Surname, {"surname", "lastname", "familyname"}},
        {FirstName, {"firstname", "forename", "givenname"}},
        {Source, {"source", "book", "title", "work"}},
        {Year, {"year", "dateofquotation", "yearofquote"}},
        {Folder, {"folder", "folders", "category", "categories", "tag", "tags"}},
        {BirthDate, {"birth", "born", "dateofbirth", "birthdate"}},
        {DeathDate, {"death", "died", "dateofdeath", "deathdate"}},
        {Email, {"email", "mail"}},
        {HomePage, {"homepage", "url", "website", "web"}},
        {Description, {"description", "notes", "note"}},
    };
    std::vector<int> fields(std::size_t(header.size()), Unused);
    std::vector<bool> taken(std::size_t(Count), false);
    for (qsizetype c = 0; c < header.size(); ++c) {
        QString key;
        for (const QChar ch : header[c])
            if (ch.isLetter())
                key += ch.toLower();
        for (const auto& [code, names] : kNames) {
            // Each code goes to one column, the first that asks for it. With the headings "Title"
            // and "Book", Title becomes Source and Book stays Unused.
            if (!taken[std::size_t(code)] && names.contains(key)) {
                fields[std::size_t(c)] = code;
                taken[std::size_t(code)] = true;
                break;
            }
        }
    }
    // Without a column for the quotation text the other guesses are dropped too, and the result is
    // all Unused, though still one entry for each heading.
    if (!taken[std::size_t(Text)])
        fields.assign(fields.size(), Unused);
    return fields;
}

// ---- values -------------------------------------------------------------------------

bool ParseQuoteYear(QStringView text, std::int32_t& year)
{
    // [blanks][+ or -][blanks]1 to 9 digits[blanks][BCE, BC, CE or AD][.][blanks]
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Blanks are the space and the control characters from tab to carriage return. The index is
    // shared with the parser below, which moves through the text once and does not step back.
    const auto skipBlanks = [&] {
        while (i < n && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
            ++i;
    };
    skipBlanks();
    // A null QChar stands for "no sign", which the era check further down relies on. The index
    // moves on only when a sign was there.
    const QChar sign = i < n && (text[i] == u'+' || text[i] == u'-') ? text[i++] : QChar();
    skipBlanks();
    std::int32_t value = 0;
    int digits = 0;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Nine digits at most keep the value within 32 bits: 999999999 fits, while ten digits
        // might not. Leading zeros count as digits too.
        if (++digits > 9)
            return false;
        value = value * 10 + (text[i].unicode() - u'0');
    }
    // A text that doesn't start with a number, such as "c. 1850", is refused here.
    if (digits == 0)
        return false;
    skipBlanks();
    struct Era {
        QLatin1StringView name;
        bool beforeChrist;
    };
    // BCE has to stand before BC: the first name that fits is taken, and "50 BCE" matched as BC
    // would leave an "E" behind and be refused.
    static constexpr Era eras[] = {{QLatin1StringView("BCE"), true},
                                   {QLatin1StringView("BC"), true},
                                   {QLatin1StringView("CE"), false},
                                   {QLatin1StringView("AD"), false}};
    const Era* era = nullptr;
    for (const Era& e : eras) {
        if (text.sliced(i).startsWith(e.name, Qt::CaseInsensitive)) {
            i += e.name.size();
            era = &e;
            break;
        }
    }
    // The full stop is accepted with or without an era, so "44 BC." and "1984." both pass. "44
    // B.C." does not, as no era name fits "B.C.".
    if (i < n && text[i] == u'.')
        ++i;
    skipBlanks();
    // Whatever is left over refuses the whole text, so "1850-1860" doesn't quietly become 1850.
    if (i != n)
        return false;
    if (!sign.isNull() && era)
        return false; // "-50 BC" says the same thing twice, perhaps differently
    // The result is written only on success; until then the caller's value is untouched. "44 BC"
    // and "-44" both give -44, "+1850" and "1850 AD" both give 1850.
    year = sign == u'-' || (era && era->beforeChrist) ? -value : value;
    return true;
}

// Reads an author's date in one of three forms and returns 0 for an empty or unreadable text. The
// caller tells these two apart by looking at whether the text was blank.
TDateTime ParseAuthorDate(const QString& text, const QString& shortDateFormat)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression yearOnly(QStringLiteral("^\\d{1,4}$"));
    QDate date;
    // The shape of the text picks the form, and there is no second try: "1850-02-30" looks like an
    // ISO date, names no real day and gives 0, even if the short date format could have read it.
    if (iso.match(t).hasMatch()) {
        date = QDate::fromString(t, Qt::ISODate);
    } else if (yearOnly.match(t).hasMatch()) {
        // A year alone becomes its first of January: "1775" is stored as 1775-01-01. For "0" the
        // date stays invalid, and the result is 0.
        const int y = t.toInt();
        if (y >= 1)
            date = QDate(y, 1, 1);
    } else if (!shortDateFormat.isEmpty()) {
        date = QDate::fromString(t, shortDateFormat);
    }
    return date.isValid() ? DateTimeValue::fromDate(date) : 0;
}

// ---- the engine -----------------------------------------------------------------------------

namespace
{

// The name keys of staged folders and authors are made with this, both when they are stored and
// when they are looked up. The two sides must fold alike, or one name would be staged twice.
QByteArray foldedAZ(QByteArrayView bytes)
{
    return Win1252::toUpperAZ(bytes);
}

// The bytes a value is stored as, cut to `width`.
QByteArray storable(QStringView value, qsizetype width)
{
    return StoredText::encodeCut(value, width);
}

QString cannotRead(const QString& why)
{
    return QStringLiteral("The file cannot be read: %1. Nothing was imported.").arg(why);
}

// Serves one run over one file: the staged records, lookup tables and report build up in the
// members and are not reset. It keeps references to the database and the options, which must
// outlive it.
class Importer
{
public:
    Importer(Database& db, const ImportOptions& o) : m_db(db), m_o(o)
    {
        for (int code = 0; code < ImportField::Count; ++code)
            m_column[std::size_t(code)] = ColumnOfField(o.fieldOfColumn, code);
    }

    // Nothing when the file, taken for UTF-8, turned out not to be: it is
    // then to be read again as Windows-1252.
    std::optional<ImportReport> run(DelimitedFileReader& reader, const ImportProgress& progress);

private:
    // parentNode counts only while parentStaged is -1. A staged parent has no node yet, which is
    // why it is named by its index in m_folders.
    struct StagedFolder {
        QByteArray name;
        FolderNode* parentNode = nullptr; // an existing parent, or
        int parentStaged = -1;            // one made by this import
    };
    // One of the two is set and the other stays -1. The comparison lets folderRefs() drop a folder
    // that a line names twice.
    struct FolderRef {
        std::int32_t id = -1; // an existing folder, or
        int staged = -1;      // one made by this import
        bool operator==(const FolderRef& o) const { return id == o.id && staged == o.staged; }
    };
    // Both at -1 means that the author has not been met yet; importLine() then stages one and
    // fills in the index.
    struct AuthorRef {
        int existing = -1; // index into AuthorList, or
        int staged = -1;   // one made by this import
    };
    // The folders one value of the folder column files a quotation into.
    using FolderSet = std::vector<FolderRef>;
    // What a new author and quotation take from their line; the records
    // themselves are made in the database at the end.
    struct StagedAuthor {
        QByteArray surname, firstName, email, homePage, description;
        TDateTime birth = 0, death = 0;
        std::int32_t quoteCount = 0;
    };
    // The source is kept as an offset into one shared buffer and the folders as an index into
    // shared sets, so that a line needs few allocations of its own.
    struct StagedQuote {
        QByteArray text;
        qsizetype source = 0; // where its source starts in m_sources
        AuthorRef author;
        std::int32_t year = 0;
        int folders = 0; // index into m_folderSets
    };

    // A value as the file holds it, and as text for those read as text.
    QByteArrayView field(int code) const
    {
        // A field without a column, or a line too short to reach it, gives an empty view.
        // Otherwise the view points into m_fields and holds only until the next record is read.
        const int col = m_column[std::size_t(code)];
        return col >= 0 && col < m_fields.size() ? QByteArrayView(m_fields[col]) : QByteArrayView();
    }
    // Holds what was last decoded for this code, so the field must have been decoded for the
    // current line first. A code without a column keeps its initial empty string.
    QStringView value(int code) const { return m_values[std::size_t(code)]; }
    // The value as it is stored.
    QByteArray storedField(int code, qsizetype width) const
    {
        QByteArray out;
        FieldToStored(field(code), m_encoding, width, out);
        return out;
    }
    // Returns false when the line was skipped as a duplicate.
    bool importLine();
    int folderSet();
    FolderRef folderOfEntry(QStringView entry);
    void authorByNames(AuthorRef& author, QByteArray& surnameBytes, QByteArray& firstBytes,
                       QByteArray& nameKey);
    void folderRefs(QStringView value, std::vector<FolderRef>& out);
    FolderRef folderByName(const QByteArray& name);
    bool folderByPath(const QByteArray& path, FolderRef& out);
    int stageFolder(const QByteArray& name, FolderNode* parentNode, int parentStaged);
    QByteArray duplicateKey(const AuthorRef& a, const QByteArray& text) const;
    void buildDuplicateKeys();
    void commit();

    Database& m_db;
    const ImportOptions& m_o;
    std::array<int, ImportField::Count> m_column{};
    QByteArrayList m_fields; // the line being read
    TextEncoding m_encoding = TextEncoding::Windows1252;
    std::array<QString, ImportField::Count> m_values; // of the codes read as text
    FolderNode* m_target = nullptr;
    ImportReport m_report;

    std::vector<StagedFolder> m_folders;
    QHash<QByteArray, int> m_folderByName;  // folded name -> first staged folder
    QHash<QByteArray, int> m_folderByChild; // parent + folded name -> staged folder
    // A value of the folder column, and each name or path in it, always
    // names the same folders: it is looked at the first time only.
    std::vector<FolderSet> m_folderSets;
    QHash<QByteArray, int> m_folderSetOfValue; // as the file holds it
    QHash<QString, FolderRef> m_folderOfEntry;
    QByteArray m_folderKey;

    std::vector<StagedAuthor> m_authors;
    QHash<QByteArray, int> m_authorByName; // folded names -> staged author
    // The name columns as the file holds them: looked at the first time only.
    QHash<QByteArray, AuthorRef> m_authorOfNames;
    QByteArray m_namesKey;
    // Existing authors are not touched while lines are read; commit() adds these numbers to their
    // counts.
    QHash<int, int> m_countRaise; // existing author index -> quotations added

    std::vector<StagedQuote> m_quotes;
    QByteArray m_sources; // the quotations' sources, each after its length byte
    TextArena m_texts;
    QByteArray m_textBuffer; // a text on its way into m_texts
    QSet<QByteArray> m_seen; // duplicate keys, when duplicates are skipped
};

// The zero byte keeps the two names apart: without it "Ab" + "c" and "A" + "bc" would share a key.
QByteArray authorKey(QByteArrayView surname, QByteArrayView firstName)
{
    return foldedAZ(surname) + '\0' + foldedAZ(firstName);
}

// Two quotations are duplicates when author and text agree byte for byte; source, year and folders
// play no part. The key is a tag, four bytes of number and the text. The tag keeps an author with
// id 7 apart from the staged author with index 7.
QByteArray Importer::duplicateKey(const AuthorRef& a, const QByteArray& text) const
{
    QByteArray key;
    key.reserve(text.size() + 5);
    if (a.existing >= 0) {
        const std::int32_t id = m_db.authors[a.existing].AuthorId;
        key.append('e').append(reinterpret_cast<const char*>(&id), 4);
    } else {
        key.append('n').append(reinterpret_cast<const char*>(&a.staged), 4);
    }
    return key + text;
}

// Must build its keys exactly as duplicateKey() does for an existing author: 'e', the id, the
// text. Quotations that are not live are left out, so their text can be imported again.
void Importer::buildDuplicateKeys()
{
    m_seen.reserve(int(m_db.quotes.size()));
    for (const QuoteRecord& q : m_db.quotes) {
        if (!q.isLive())
            continue;
        QByteArray key;
        key.reserve(q.Text.size() + 5);
        key.append('e').append(reinterpret_cast<const char*>(&q.AuthorId), 4);
        m_seen.insert(key + q.Text);
    }
}

// Adds the folder at the end and returns its index. A parent made by this import already has an
// index, so it always stands before its children, and commit() relies on that order.
int Importer::stageFolder(const QByteArray& name, FolderNode* parentNode, int parentStaged)
{
    const int k = int(m_folders.size());
    m_folders.push_back({name, parentNode, parentStaged});
    const QByteArray folded = foldedAZ(name);
    // The first folder of a name keeps it. If "Poems" is staged under two parents, a plain "Poems"
    // on a later line means the earlier one.
    if (!m_folderByName.contains(folded))
        m_folderByName.insert(folded, k);
    // The letter keeps the two sorts of parent apart: "s3" is the staged folder with index 3, "n"
    // and a number the address of an existing node. folderByPath() builds the same key, so both
    // must change together.
    const QByteArray parentKey = parentStaged >= 0 ? "s" + QByteArray::number(parentStaged)
                                                   : "n" + QByteArray::number(quintptr(parentNode));
    m_folderByChild.insert(parentKey + '\0' + folded, k);
    return k;
}

// A folder named anywhere in the tree (the root names none: its quotations
// would be filed nowhere), or made by an earlier line, or a new one under the
// target folder.
Importer::FolderRef Importer::folderByName(const QByteArray& name)
{
    const std::int32_t id = m_db.FindFolderIdByName(name);
    if (id > 0)
        return {id, -1};
    if (id == Database::RootFolderId)
        return {m_o.targetFolderId, -1};
    const auto it = m_folderByName.constFind(foldedAZ(name));
    if (it != m_folderByName.cend())
        return {-1, *it};
    return {-1, stageFolder(name, m_target, -1)};
}

// "Parent/Child" as the export writes it: found from the top of the tree;
// else what is missing is made below the part that was found, or, when not
// even its first folder was, the whole path under the target folder.
bool Importer::folderByPath(const QByteArray& path, FolderRef& out)
{
    // Each part is trimmed and cut to the width of a folder name before it is compared, since that
    // is the form in which it would be stored.
    QList<QByteArray> parts = path.split('/');
    for (QByteArray& p : parts)
        p = StoredText::cut(p.trimmed(), FolderRecord().Name.Capacity).toByteArray();
    // Refused before anything is staged, so the caller can still take the entry as a plain name:
    // "A//B" and "/B" have an empty part.
    if (parts.size() < 2 ||
        std::any_of(parts.cbegin(), parts.cend(), [](const QByteArray& p) { return p.isEmpty(); }))
        return false;
    const auto childNamed = [](const FolderNode* parent, const QByteArray& name) -> FolderNode* {
        for (int i = 0; i < parent->childCount(); ++i)
            if (Win1252::equalsAZ(parent->child(i)->data().Name.view(), name))
                return parent->child(i);
        return nullptr;
    };
    FolderNode* parentNode = m_db.folders.firstNode();
    qsizetype found = 0;
    // Goes down from the top of the tree as far as the names fit; found is then the number of
    // leading parts that exist. For "Poems/Love/Old" with only Poems and Love there, it is 2.
    for (; found < parts.size() && parentNode; ++found) {
        FolderNode* child = childNamed(parentNode, parts[found]);
        if (!child)
            break;
        parentNode = child;
    }
    if (found == 0)
        parentNode = m_target;
    int parentStaged = -1;
    for (qsizetype i = found; i < parts.size(); ++i) {
        const QByteArray& p = parts[i];
        const QByteArray parentKey = parentStaged >= 0
                                         ? "s" + QByteArray::number(parentStaged)
                                         : "n" + QByteArray::number(quintptr(parentNode));
        // Parts missing from the tree are first looked for among the folders staged by earlier
        // lines, so that "Poems/New" on a hundred lines makes one folder.
        const auto it = m_folderByChild.constFind(parentKey + '\0' + foldedAZ(p));
        if (it != m_folderByChild.cend()) {
            parentStaged = *it;
            continue;
        }
        if (parentStaged < 0 && found == 0 && i == 0) {
            if (FolderNode* existing = childNamed(parentNode, p)) { // under the target
                parentNode = existing;
                continue;
            }
        }
        parentStaged = stageFolder(p, parentStaged >= 0 ? nullptr : parentNode, parentStaged);
    }
    // With nothing staged along the way the path ended in an existing folder, whose id is known
    // already. Otherwise the last staged index stands for it until commit().
    out = parentStaged >= 0 ? FolderRef{-1, parentStaged}
                            : FolderRef{parentNode->data().FolderId, -1};
    return true;
}

// The folders a line names: one name, or several joined by " | " (as the
// export writes them), each a name or a path; up to ten, each once.
void Importer::folderRefs(QStringView value, std::vector<FolderRef>& out)
{
    out.clear();
    const QStringView whole = value.trimmed();
    if (whole.isEmpty()) {
        out.push_back({m_o.targetFolderId, -1});
        return;
    }
    const int width = FolderRecord().Name.Capacity;
    QStringList entries;
    const QByteArray wholeName = storable(whole, width);
    // A folder whose own name contains " | " is tried first, in the database and among the staged
    // ones; only when there is none is the value split. "Life | Love" then files the quotation
    // into two folders.
    if (whole.contains(QLatin1String(" | ")) && m_db.FindFolderIdByName(wholeName) < 0 &&
        !m_folderByName.contains(foldedAZ(wholeName)))
        entries = whole.toString().split(QStringLiteral(" | "));
    else
        entries << whole.toString();
    for (const QString& e : entries) {
        const QStringView entry = QStringView(e).trimmed();
        if (entry.isEmpty())
            continue;
        const FolderRef ref = folderOfEntry(entry);
        if (std::find(out.begin(), out.end(), ref) == out.end() &&
            out.size() < std::size_t(QuoteRecord::FolderSlots))
            out.push_back(ref);
    }
    if (out.empty())
        out.push_back({m_o.targetFolderId, -1});
}

// One name or path, looked at the first time it is met only.
Importer::FolderRef Importer::folderOfEntry(QStringView entry)
{
    const QString key = entry.toString();
    auto it = m_folderOfEntry.constFind(key);
    if (it == m_folderOfEntry.cend()) {
        FolderRef ref;
        const QByteArray name = storable(entry, FolderRecord().Name.Capacity);
        // A known folder with a slash in its name wins over reading the entry as a path.
        const bool isPath = entry.contains(u'/') && m_db.FindFolderIdByName(name) < 0 &&
                            !m_folderByName.contains(foldedAZ(name));
        // The path is passed uncut, because the width limit applies to each part. A path such as
        // "Philosophy/Ethics" may be longer in all than one folder name can be.
        if (!isPath || !folderByPath(StoredText::encode(entry), ref))
            ref = folderByName(name);
        it = m_folderOfEntry.insert(key, ref);
    }
    return *it;
}

// Gives the index of the folders for this line's folder column. Lines with the same bytes there
// share one set, and without such a column all lines share the one that holds just the target
// folder.
int Importer::folderSet()
{
    const QByteArrayView raw = field(ImportField::Folder);
    m_folderKey.resize(0); // its room is used again
    m_folderKey.append(raw);
    auto it = m_folderSetOfValue.constFind(m_folderKey);
    if (it == m_folderSetOfValue.cend()) {
        FolderSet set;
        DecodeFieldInto(raw, m_encoding, m_values[ImportField::Folder]);
        folderRefs(value(ImportField::Folder), set);
        m_folderSets.push_back(std::move(set));
        it = m_folderSetOfValue.insert(m_folderKey, int(m_folderSets.size()) - 1);
    }
    return *it;
}

// The author the names of a line name, as they are stored: an existing
// one, one made by an earlier line, or none yet (then the names and their
// key are given for making one).
void Importer::authorByNames(AuthorRef& author, QByteArray& surnameBytes, QByteArray& firstBytes,
                             QByteArray& nameKey)
{
    using namespace ImportField;
    for (int code : {Author, Surname, FirstName})
        if (m_column[std::size_t(code)] >= 0)
            DecodeFieldInto(field(code), m_encoding, m_values[std::size_t(code)]);
    QStringView surname, firstName;
    const QStringView special = value(Author);
    // A filled author column takes precedence over the separate name columns. "Austen, Jane" is
    // split at the first comma into surname and first name; an empty value falls back to those
    // columns.
    if (!special.isEmpty()) {
        const qsizetype comma = special.indexOf(u',');
        // A single name (Plato) is a surname.
        surname = (comma < 0 ? special : special.first(comma)).trimmed();
        firstName = comma < 0 ? QStringView() : special.sliced(comma + 1).trimmed();
    } else {
        surname = value(Surname);
        firstName = value(FirstName);
    }
    surnameBytes = storable(surname, AuthorRecord::EnteredSurnameLimit);
    firstBytes = storable(firstName, AuthorRecord().FirstName.Capacity);
    // A line without a surname goes to the author "Unknown", and a first name given alone is
    // dropped, so that all such lines end up with one author.
    if (surname.trimmed().isEmpty() || surname.trimmed() == QLatin1String("Unknown")) {
        surnameBytes = "Unknown";
        firstBytes.clear();
    }
    author.existing = m_db.FindAuthorByName(surnameBytes, firstBytes);
    if (author.existing >= 0)
        return;
    nameKey = authorKey(surnameBytes, firstBytes);
    author.staged = m_authorByName.value(nameKey, -1);
}

bool Importer::importLine()
{
    using namespace ImportField;
    // Decoded for each line, so that no date of the line before is left in m_values.
    for (int code : {BirthDate, DeathDate, Year})
        if (m_column[std::size_t(code)] >= 0)
            DecodeFieldInto(field(code), m_encoding, m_values[std::size_t(code)]);

    // Lines that write an author's names alike name the same author: the
    // names are looked at the first time only.
    m_namesKey.resize(0); // its room is used again
    // The size before each value makes the key unambiguous: "ab" and "c" in two columns must not
    // look like "a" and "bc".
    for (int code : {Author, Surname, FirstName}) {
        const qsizetype size = field(code).size();
        m_namesKey.append(reinterpret_cast<const char*>(&size), sizeof size).append(field(code));
    }
    AuthorRef author;
    QByteArray surnameBytes, firstBytes, nameKey; // of an author not met before
    if (const auto known = m_authorOfNames.constFind(m_namesKey); known != m_authorOfNames.cend()) {
        author = *known;
    } else {
        authorByNames(author, surnameBytes, firstBytes, nameKey);
        // An author not met before is not remembered yet, as there is no index to remember; that
        // happens below once the author is staged.
        if (author.existing >= 0 || author.staged >= 0)
            m_authorOfNames.insert(m_namesKey, author);
    }

    // The texts go one after another into large blocks: one allocation each
    // would cost more than reading them.
    FieldToStored(field(Text), m_encoding, std::numeric_limits<qsizetype>::max(), m_textBuffer);
    const QByteArray text = m_texts.add(m_textBuffer);
    // A brand-new author cannot have a duplicate, so the check is passed over. Its key is added
    // further down, when the index that belongs in it is known.
    if (m_o.skipDuplicates && (author.existing >= 0 || author.staged >= 0)) {
        const QByteArray key = duplicateKey(author, text);
        if (m_seen.contains(key)) {
            ++m_report.duplicatesSkipped;
            return false;
        }
        m_seen.insert(key);
    }

    StagedQuote q;
    // Comes after the duplicate check because it may stage new folders; a skipped line should
    // leave none behind.
    q.folders = folderSet();
    const TDateTime birth = ParseAuthorDate(value(BirthDate).toString(), m_o.shortDateFormat);
    const TDateTime death = ParseAuthorDate(value(DeathDate).toString(), m_o.shortDateFormat);
    // Adds 0, 1 or 2: a date counts as unread when its text is not blank but gave no value.
    m_report.datesNotRead += (birth == 0 && !value(BirthDate).trimmed().isEmpty()) +
                             (death == 0 && !value(DeathDate).trimmed().isEmpty());

    if (author.existing >= 0) {
        ++m_countRaise[author.existing];
    } else if (author.staged >= 0) {
        ++m_authors[std::size_t(author.staged)].quoteCount;
    } else {
        // A new author takes dates, addresses and description from the first line that names them.
        // Later lines only raise the count, and an author already in the database keeps the stored
        // details.
        StagedAuthor a;
        a.surname = surnameBytes;
        a.firstName = firstBytes;
        a.quoteCount = 1;
        a.birth = birth;
        a.death = death;
        a.email = storedField(Email, 100);
        a.homePage = storedField(HomePage, 255);
        a.description = storedField(Description, 255);
        author.staged = int(m_authors.size());
        m_authors.push_back(std::move(a));
        m_authorByName.insert(nameKey, author.staged);
        m_authorOfNames.insert(m_namesKey, author);
        if (m_o.skipDuplicates)
            m_seen.insert(duplicateKey(author, text));
    }

    q.author = author;
    // The offset is that of the length byte. Sources of 4, 0 and 7 bytes start at 0, 5 and 6.
    q.source = m_sources.size();
    FieldToStored(field(Source), m_encoding, QuoteRecord().Source.Capacity, m_textBuffer);
    m_sources.append(char(m_textBuffer.size())).append(m_textBuffer);
    const QStringView yearText = value(Year);
    if (!yearText.trimmed().isEmpty() && !ParseQuoteYear(yearText, q.year)) {
        q.year = 0;
        ++m_report.datesNotRead;
    }
    q.text = text;
    m_quotes.push_back(std::move(q));
    return true;
}

// Turns the staged records into real ones. Folders and authors come first, since the quotations
// need their ids; the folder counts come last, since they need the quotations.
void Importer::commit()
{
    std::vector<FolderNode*> madeNodes(m_folders.size(), nullptr);
    std::vector<std::int32_t> madeIds(m_folders.size(), -1);
    for (std::size_t k = 0; k < m_folders.size(); ++k) {
        // A staged parent has a lower index than its child, so its node has been made and looked
        // up by the time it is needed here.
        const StagedFolder& f = m_folders[k];
        FolderNode* parent =
            f.parentStaged >= 0 ? madeNodes[std::size_t(f.parentStaged)] : f.parentNode;
        madeIds[k] = m_db.AddFolderNode(parent, f.name);
        madeNodes[k] = m_db.FindFolderNode(madeIds[k]);
    }
    if (!m_folders.empty())
        m_db.TreeModified = true;

    std::vector<std::int32_t> authorIds(m_authors.size());
    m_db.authors.reserve(m_db.authors.size() + int(m_authors.size()));
    // Covers the spare room behind the last record. It must follow the reserve, which may move the
    // records to another place.
    LargeMemory::AdviseHugePages(
        const_cast<AuthorRecord*>(m_db.authors.items().data() + m_db.authors.size()),
        m_authors.size() * sizeof(AuthorRecord));
    for (std::size_t k = 0; k < m_authors.size(); ++k) {
        const StagedAuthor& s = m_authors[k];
        AuthorRecord a;
        a.Surname.assign(s.surname);
        a.FirstName.assign(s.firstName);
        a.QuoteCount = s.quoteCount;
        a.BirthDate = s.birth;
        a.DeathDate = s.death;
        a.Email.assign(s.email);
        a.HomePage.assign(s.homePage);
        a.Description.assign(s.description);
        a.AuthorId = authorIds[k] = m_db.NewAuthorId();
        m_db.authors.append(a);
    }
    // These are positions in the author list found while reading; they still hold because the new
    // authors were appended behind the existing ones.
    for (auto it = m_countRaise.cbegin(); it != m_countRaise.cend(); ++it)
        m_db.authors.edit(it.key()).QuoteCount += it.value();

    // The folder slots of each folder set, with the ids of the folders made.
    std::vector<std::array<std::int32_t, QuoteRecord::FolderSlots>> slots(m_folderSets.size());
    QSet<std::int32_t> filedInto;
    for (std::size_t k = 0; k < m_folderSets.size(); ++k) {
        // Slots without a folder stay 0, which the count below passes over. folderRefs() has kept
        // each set within the number of slots.
        slots[k].fill(0);
        const std::vector<FolderRef>& refs = m_folderSets[k];
        for (std::size_t s = 0; s < refs.size(); ++s)
            slots[k][s] = refs[s].staged >= 0 ? madeIds[std::size_t(refs[s].staged)] : refs[s].id;
    }
    std::vector<bool> setUsed(m_folderSets.size(), false);
    m_db.quotes.reserve(m_db.quotes.size() + m_quotes.size());
    LargeMemory::AdviseHugePages(const_cast<QuoteRecord*>(m_db.quotes.data()) + m_db.quotes.size(),
                                 m_quotes.size() * sizeof(QuoteRecord));
    // The text is moved out of its staged record, so its size has to be taken before.
    for (StagedQuote& s : m_quotes) {
        QuoteRecord& q = m_db.quotes.emplace_back();
        q.FolderIds = slots[std::size_t(s.folders)];
        setUsed[std::size_t(s.folders)] = true;
        q.AuthorId = s.author.existing >= 0 ? m_db.authors[s.author.existing].AuthorId
                                            : authorIds[std::size_t(s.author.staged)];
        // The length is read as an unsigned byte: as a signed char a source of 200 bytes would
        // come out as -56.
        q.Source.assign(QByteArrayView(m_sources).sliced(s.source + 1, uchar(m_sources[s.source])));
        q.DateAdded = m_o.now;
        q.QuoteYear = s.year;
        q.TextLength = std::int32_t(s.text.size());
        q.Text = std::move(s.text);
    }
    // Each folder is collected once, however many quotations went into it, and then counted anew.
    // This has to wait until the new quotations are in the list.
    for (std::size_t k = 0; k < slots.size(); ++k)
        if (setUsed[k])
            for (std::int32_t id : slots[k])
                if (id > 0)
                    filedInto.insert(id);
    // F4 and the searches go by the stored counts.
    for (std::int32_t id : filedInto)
        if (FolderNode* node = m_db.FindFolderNode(id))
            m_db.folders.edit(node).QuoteCount = std::int32_t(m_db.QuotesInFolder(id).size());

    m_report.imported = int(m_quotes.size());
    m_report.authorsMade = int(m_authors.size());
    m_report.foldersMade = int(m_folders.size());
}

std::optional<ImportReport> Importer::run(DelimitedFileReader& reader,
                                          const ImportProgress& progress)
{
    // The top folder is refused as a target, because quotations filed there would be in no folder.
    // The check comes first, so nothing is read in vain.
    m_target = m_db.FindFolderNode(m_o.targetFolderId);
    if (!m_target || m_o.targetFolderId == Database::RootFolderId) {
        m_report.outcome = ImportReport::Outcome::Failed;
        m_report.error =
            QStringLiteral("Choose a folder other than the top folder to import into.");
        return m_report;
    }
    if (m_o.skipDuplicates)
        buildDuplicateKeys();
    m_texts = TextArena(reader.size()); // the texts take no more bytes than the file
    bool header = true;
    for (;;) {
        const DelimitedFileReader::Step step = reader.next(m_fields);
        if (step == DelimitedFileReader::Step::End)
            break;
        // No report is given here: what has been staged was read in the wrong encoding and is
        // dropped with this Importer.
        if (step == DelimitedFileReader::Step::WrongEncoding)
            return std::nullopt;
        if (step == DelimitedFileReader::Step::Failed) {
            m_report.outcome = ImportReport::Outcome::Failed;
            m_report.error = cannotRead(reader.error());
            return m_report;
        }
        // The first record is the header and is passed over without being looked at; which column
        // is which comes from the options.
        if (std::exchange(header, false))
            continue;
        // An open quote would have swallowed the rest of the file into one field, so the run fails
        // and names the line where the record began.
        if (reader.endedInQuotes()) {
            m_report.outcome = ImportReport::Outcome::Failed;
            m_report.error =
                QStringLiteral("The file ends inside a quoted field that begins on line %1: a "
                               "closing double quote is missing. Nothing was imported.")
                    .arg(reader.recordLine());
            return m_report;
        }
        ++m_report.lines;
        m_encoding = reader.encoding();
        importLine();
        if (m_report.lines % ProgressEvery == 0 && progress &&
            !progress(m_report.lines, reader.position(), reader.size())) {
            m_report.outcome = ImportReport::Outcome::Cancelled;
            return m_report;
        }
    }
    m_report.encoding = reader.encoding();
    // Reports the lines since the last regular call, and gives a last chance to cancel before
    // anything is written. When the count is an exact multiple, or there were no lines, there is
    // no call here.
    if (m_report.lines % ProgressEvery != 0 && progress &&
        !progress(m_report.lines, reader.size(), reader.size())) {
        m_report.outcome = ImportReport::Outcome::Cancelled;
        return m_report;
    }
    commit();
    return m_report;
}

} // namespace

// Reads from the device's current position, not necessarily its beginning. The encoding is a first
// assumption; a second pass as Windows-1252 follows when the reader finds it wrong.
ImportReport ImportQuotes(Database& db, QIODevice& file, TextEncoding encoding,
                          const ImportOptions& options, const ImportProgress& progress)
{
    // A device that cannot go back is read whole first: a file taken for
    // UTF-8 may turn out not to be and is then read again.
    if (file.isSequential()) {
        // A QBuffer can seek, so the call below takes the other branch and goes no deeper.
        QBuffer whole;
        whole.setData(file.readAll());
        whole.open(QIODevice::ReadOnly);
        return ImportQuotes(db, whole, encoding, options, progress);
    }
    const qint64 start = file.pos();
    DelimitedFileReader reader(file, encoding);
    // The Importer is a temporary: when run() gives nothing, all it has staged is gone before the
    // second pass, and no line is counted twice.
    if (std::optional<ImportReport> report = Importer(db, options).run(reader, progress))
        return *report;
    if (!file.seek(start)) {
        ImportReport report;
        report.outcome = ImportReport::Outcome::Failed;
        report.error = cannotRead(file.errorString());
        return report;
    }
    DelimitedFileReader again(file, TextEncoding::Windows1252);
    // The result is taken without a check, which relies on a Windows-1252 reader not reporting a
    // wrong encoding.
    return *Importer(db, options).run(again, progress);
}

ImportReport ImportQuotes(Database& db, QByteArrayView bytes, TextEncoding encoding,
                          const ImportOptions& options, const ImportProgress& progress)
{
    // The buffer only borrows the bytes, so the caller must keep them in place until the import
    // returns.
    QByteArray shown = QByteArray::fromRawData(bytes.data(), bytes.size()); // not copied
    QBuffer buffer(&shown);
    buffer.open(QIODevice::ReadOnly);
    return ImportQuotes(db, buffer, encoding, options, progress);
}

// The first two lines always appear, even with zeros; the others only when there is something to
// tell. Numbers are written in the default locale, with its digit grouping.
QString ImportReport::summary() const
{
    const QLocale l;
    auto n = [&l](int v) { return l.toString(v); };
    QStringList lines;
    // this-> is needed for the count, as the local list has the same name and hides it.
    lines << QStringLiteral("%1 quotation(s) imported from %2 line(s).")
                 .arg(n(imported), n(this->lines));
    lines << QStringLiteral("%1 author(s) and %2 folder(s) made.")
                 .arg(n(authorsMade), n(foldersMade));
    if (duplicatesSkipped)
        lines << QStringLiteral("%1 line(s) skipped as quotations already in the database.")
                     .arg(n(duplicatesSkipped));
    if (datesNotRead)
        lines << QStringLiteral("%1 date(s) could not be read and were left empty.")
                     .arg(n(datesNotRead));
    if (notesSkipped)
        lines << QStringLiteral("%1 note(s) skipped: a quotation has no field for notes.")
                     .arg(n(notesSkipped));
    if (bookmarksSkipped)
        lines << QStringLiteral("%1 bookmark(s) skipped.").arg(n(bookmarksSkipped));
    if (datesTakenAsNow)
        lines << QStringLiteral("%1 date(s) could not be read; the time of the import was taken.")
                     .arg(n(datesTakenAsNow));
    return lines.join(u'\n');
}

