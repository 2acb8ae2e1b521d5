/*
 * Keeps the program's settings in an INI file or the Windows registry and brings them back in
 * typed form. One table pairs stored names with members of PithbookSettings, their defaults and
 * flags; the constructor, LoadSettings and SaveSettings all walk it, so a setting with a row there
 * is defaulted, read and written without code of its own. Stored values pass through wholeNumber()
 * and textValue(), which give nothing for a value of the wrong kind, and the caller then keeps
 * what it had. SettingsStore opens a fresh QSettings for each operation, enters the key's group,
 * and writes end in commit(), which decides whether they reached the store. The order of the rows
 * matters when loading, because the maximized flag governs the geometry rows after it.
 */
#include "Settings.h"
#include "session/Chance.h"

#include "Autostart.h"
#include "storage/Backups.h"
#include "storage/DatabaseFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <limits>
#include <type_traits>
#include <utility>

// Writing is atomic without help from us: QSettings writes an INI file through
// a QSaveFile (a temporary file renamed over the old one on commit) while it
// holds "<file>.lock", and with atomic sync required, which is the default,
// sync() fails with an error status rather than writing the file in place.
// A crash while writing therefore leaves the previous file whole.

namespace
{

using PS = PithbookSettings;

// ---- the table ------------------------------------------------------------------

// Designed columns of the quote list: "Num", "Icon", "Rtg %", "Date",
// "Quotation", the seven source columns, and "Author"/"Folder".
constexpr std::array<int, QuoteListColumns> kQuoteColumnWidths = {35, 48, 43, 60, 200, 25, 25,
                                                                  25, 25, 25, 25, 25,  47};
// Indexed like kQuoteColumnWidths: entries 0 to 4 and 12 start visible, 5 to 11 hidden. A hidden
// column still has a width (25 for column 5), which is what it gets when the user shows it.
constexpr std::array<bool, QuoteListColumns> kQuoteColumnShown = {
    true, true, true, true, true, false, false, false, false, false, false, false, true};
// "Name" and "Quotes".
constexpr std::array<int, AuthorListColumns> kAuthorColumnWidths = {164, 50};

// TColor values (0x00BBGGRR) of the rating bands 1-9, 10-19, ... 90-100.
constexpr std::array<int, RatingColourBands> kRatingColours = {
    0x808080, // gray
    0x0000FF, // red
    0x000080, // maroon
    0x008080, // olive
    0x800000, // navy
    0x800080, // purple
    0x808000, // teal
    0x008000, // green
    0xFF00FF, // fuchsia
    0xFF0000, // blue
};

// Collects the rows of the table in the order they are added. The public methods each turn a
// pointer to member into an accessor and a typed default, then hand both to the private add(), the
// one place where a SettingDef is filled in.
class TableBuilder
{
public:
    // Load and save order is the order of this vector, so rows may rely on those before them.
    std::vector<SettingDef> defs;

    // The default's type must be the member's, so the table cannot declare a
    // type the struct does not hold.
    template <typename T>
    void add(const char* name, T PS::*member, std::type_identity_t<T> def, int flags = 0)
    {
        // The accessor captures the pointer to member, not the address of an object, so a single
        // table serves whichever PithbookSettings is passed in. The pointer it returns is valid
        // only as long as that object lives.
        add(
            QString::fromLatin1(name), [member](PS& s) -> SettingField { return &(s.*member); },
            SettingValue(std::in_place_type<T>, std::move(def)), flags);
    }

    // One row for a single element of an array member; T and N are deduced from the member and the
    // default must convert to T. The index is not checked, so callers keep i within 0 to N-1, as
    // the loops in buildTable() do. These rows carry no flags.
    template <typename T, std::size_t N>
    void addElement(const QString& name, std::array<T, N> PS::*member, int i,
                    std::type_identity_t<T> def)
    {
        // Both the member and i are captured by value: the caller's loop variable has moved on by
        // the time the accessor runs.
        add(
            name, [member, i](PS& s) -> SettingField { return &(s.*member)[std::size_t(i)]; },
            SettingValue(std::in_place_type<T>, def), 0);
    }

    // A list takes one row but several stored values: the row's name is the key of the count, and
    // the entries are stored under the prefix followed by 0, 1, 2 and so on. The default is an
    // empty list.
    void addList(const char* countName, const char* itemPrefix, QStringList PS::*member)
    {
        add(
            QString::fromLatin1(countName),
            [member](PS& s) -> SettingField { return &(s.*member); },
            SettingValue(std::in_place_type<QStringList>), 0);
        // back() is the row added just above, so this has to stay after add().
        defs.back().itemPrefix = QString::fromLatin1(itemPrefix);
    }

private:
    // The QString name, and not being a template, tell this overload from the public add(). The
    // default also fixes the type by which the row is later read.
    void add(const QString& name, std::function<SettingField(PS&)> field, SettingValue def,
             int flags)
    {
        SettingDef d;
        d.name = name;
        d.defaultValue = std::move(def);
        d.flags = flags;
        d.field = std::move(field);
        defs.push_back(std::move(d));
    }
};

// Builds the rows once, for MainKeyTable(). It may name members of PithbookSettings but must not
// construct one: the constructor asks for the table, which would re-enter the initialisation of
// the static that is waiting for this result.
std::vector<SettingDef> buildTable()
{
    // Marks rows that LoadSettings and SaveSettings pass over while the window is maximized.
    constexpr int Geometry = SettingDef::WindowGeometry;
    TableBuilder t;
    // Must stay ahead of the rows marked Geometry: LoadSettings tests the loaded value of this one
    // to decide whether to read them. Placed later, that test would see only the value the caller
    // passed in.
    t.add("MainWindow.Maximized", &PS::MainWindowMaximized, false);
    // The designed window: at 254, 104 with a client area of 692 x 473; Qt
    // sizes a top-level window by its client area.
    t.add("MainWindow.Top", &PS::MainWindowTop, 104, Geometry);
    t.add("MainWindow.Left", &PS::MainWindowLeft, 254, Geometry);
    t.add("MainWindow.Width", &PS::MainWindowWidth, 692, Geometry);
    t.add("MainWindow.Height", &PS::MainWindowHeight, 473, Geometry);
    t.add("ViewButton.tag", &PS::ViewButtontag, 0);
    t.add("LastHClientWidth", &PS::LastHClientWidth, 632, Geometry);
    t.add("LastHClientHeight", &PS::LastHClientHeight, 414, Geometry);
    t.add("LastVClientWidth", &PS::LastVClientWidth, 350, Geometry);
    t.add("LastVClientHeight", &PS::LastVClientHeight, 450, Geometry);
    // The rows from here to LastVstHeight lack the Geometry flag, so they are read and written for
    // a maximized window too.
    t.add("LastHX", &PS::LastHX, 198);
    t.add("LastHY", &PS::LastHY, 100);
    t.add("LastVX", &PS::LastVX, 198);
    t.add("LastVY", &PS::LastVY, 100);
    t.add("LastVstWidth", &PS::LastVstWidth, 232);
    t.add("LastVstHeight", &PS::LastVstHeight, 351);
    t.add("showhints", &PS::showhints, true);
    t.add("shownavtoolbar", &PS::shownavtoolbar, true);
    t.add("RzPanel7.visible", &PS::RzPanel7visible, true);
    // The View menu's other show/hide choices, kept like the navigator toolbar's.
    t.add("showsearchstatusbar", &PS::showsearchstatusbar, true);
    t.add("showmaintoolbar", &PS::showmaintoolbar, true);
    t.add("showauthorstoolbar", &PS::showauthorstoolbar, true);
    t.add("showpreviewtoolbar", &PS::showpreviewtoolbar, true);
    t.add("showfolders", &PS::showfolders, true);
    t.add("RzPanel15.height", &PS::RzPanel15height, 118);
    t.add("RzPanel5.height", &PS::RzPanel5height, 145);
    t.add("LastHotIcon", &PS::LastHotIcon, 1);
    t.add("OnlyAllowOneInstance", &PS::OnlyAllowOneInstance, true);
    t.add("RunAtStartUp", &PS::RunAtStartUp, false);
    t.add("ShowSplash", &PS::ShowSplash, true);
    t.add("ShowRandomQuoteAtStartup", &PS::ShowRandomQuoteAtStartup, false);
    t.add("WarnIfDeleting", &PS::WarnIfDeleting, true);
    t.add("CanAllowDupTreeNames", &PS::CanAllowDupTreeNames, false);
    t.add("AutoSortTree", &PS::AutoSortTree, true);
    t.add("AutoScrollNavigatorOnDrag", &PS::AutoScrollNavigatorOnDrag, true);
    t.add("SnapToDesk", &PS::SnapToDesk, true);
    t.add("SnapThreshold", &PS::SnapThreshold, 8);
    t.add("KeepInsideDesktop", &PS::KeepInsideDesktop, false);
    t.add("AllowFullResizing", &PS::AllowFullResizing, false);
    t.add("UseAddURL_hotkey", &PS::UseAddURL_hotkey, false);
    t.add("AddURL_hotkeytext", &PS::AddURL_hotkeytext, QStringLiteral("None"));
    t.add("UseListRatingTextColor", &PS::UseListRatingTextColor, false);
    t.add("ListRatingTextColorDef", &PS::ListRatingTextColorDef, clWindowText);
    // The number is padded to two digits, so band 3 is stored as "ListRatingTextColor03" and
    // starts as 0x008080. Changing the padding would orphan the values already stored.
    for (int i = 0; i < RatingColourBands; ++i)
        t.addElement(QStringLiteral("ListRatingTextColor%1").arg(i, 2, 10, QLatin1Char('0')),
                     &PS::ListRatingTextColor, i, kRatingColours[std::size_t(i)]);
    t.add("DataFormatOfDataGrid", &PS::DataFormatOfDataGrid, 0);
    t.add("PithTheme", &PS::PithTheme, -1); // the desktop decides until a theme is chosen
    t.add("CurrentFontScaling", &PS::CurrentFontScaling, 100);
    t.add("LeftMarginMM", &PS::LeftMarginMM, 20);
    t.add("RightMarginMM", &PS::RightMarginMM, 20);
    t.add("TopMarginMM", &PS::TopMarginMM, 20);
    t.add("BottomMarginMM", &PS::BottomMarginMM, 20);
    t.add("header_showonpage", &PS::header_showonpage, true);
    t.add("header_text", &PS::header_text, QStringLiteral("Pithbook - [CurrentDate]"));
    t.add("header_alignment", &PS::header_alignment, 0);
    t.add("header_FontSize", &PS::header_FontSize, 10);
    t.add("header_FontColor", &PS::header_FontColor, 0);
    t.add("header_FontName", &PS::header_FontName, QStringLiteral("Verdana"));
    t.add("header_FontBold", &PS::header_FontBold, false);
    t.add("header_FontItalic", &PS::header_FontItalic, false);
    t.add("header_FontUnderline", &PS::header_FontUnderline, false);
    t.add("header_FontStrikeout", &PS::header_FontStrikeout, false);
    t.add("footer_showonpage", &PS::footer_showonpage, true);
    t.add("footer_text", &PS::footer_text, QStringLiteral("Page: [PageNumber] of [PageCount]"));
    t.add("footer_alignment", &PS::footer_alignment, 1);
    t.add("footer_FontSize", &PS::footer_FontSize, 10);
    t.add("footer_FontColor", &PS::footer_FontColor, 0);
    t.add("footer_FontName", &PS::footer_FontName, QStringLiteral("Verdana"));
    t.add("footer_FontBold", &PS::footer_FontBold, false);
    t.add("footer_FontItalic", &PS::footer_FontItalic, false);
    t.add("footer_FontUnderline", &PS::footer_FontUnderline, false);
    t.add("footer_FontStrikeout", &PS::footer_FontStrikeout, false);
    t.add("body_alignment", &PS::body_alignment, 1);
    t.add("body_FontSize", &PS::body_FontSize, 10);
    t.add("body_FontColor", &PS::body_FontColor, 0);
    t.add("body_FontName", &PS::body_FontName, QStringLiteral("Verdana"));
    t.add("body_FontBold", &PS::body_FontBold, false);
    t.add("body_FontItalic", &PS::body_FontItalic, false);
    t.add("body_FontUnderline", &PS::body_FontUnderline, false);
    t.add("body_FontStrikeout", &PS::body_FontStrikeout, false);
    t.add("StartMinimized", &PS::StartMinimized, false);
    t.add("MinimizeToTray", &PS::MinimizeToTray, true);
    t.add("BackupsToKeep", &PS::BackupsToKeep, Backups::DefaultKept);
    t.add("BackupsRoomMB", &PS::BackupsRoomMB, 0);
    t.add("CurrentDatabaseName", &PS::CurrentDatabaseName, QStringLiteral("Default"));
    t.addList("MRU.SearchForItems", "MRU.SearchFor", &PS::SearchHistory);
    // Written at each save but skipped by LoadSettings, so the member keeps its default after
    // loading whatever the store holds.
    t.add("LastSearchText", &PS::LastSearchText, QString(), SettingDef::WriteOnly);
    // The quote list starts unsorted, in the order its rows were added.
    t.add("qvdt.Header.SortColumn", &PS::qvdtHeaderSortColumn, -1);
    t.add("qvdt.Header.SortDirection", &PS::qvdtHeaderSortDirection, 0);
    // Three rows for each column, stored under its index. Column 2, for example, gets width 43,
    // position 2 and visible; column 5 gets width 25, position 5 and hidden.
    for (int i = 0; i < QuoteListColumns; ++i) {
        const auto n = std::size_t(i);
        t.addElement(QStringLiteral("qvdt.ListViewColWid.%1").arg(i), &PS::qvdtColWid, i,
                     kQuoteColumnWidths[n]);
        // The default position is the index itself, which puts the columns in their designed order
        // with no position used twice.
        t.addElement(QStringLiteral("qvdt.ListViewColPos.%1").arg(i), &PS::qvdtColPos, i, i);
        t.addElement(QStringLiteral("qvdt.ListViewColVis.%1").arg(i), &PS::qvdtColVis, i,
                     kQuoteColumnShown[n]);
    }
    // Authors by name, A to Z.
    t.add("vstAuthors.Header.SortColumn", &PS::vstAuthorsHeaderSortColumn, 0);
    t.add("vstAuthors.Header.SortDirection", &PS::vstAuthorsHeaderSortDirection, 0);
    for (int i = 0; i < AuthorListColumns; ++i) {
        t.addElement(QStringLiteral("vstAuthors.ListViewColWid.%1").arg(i), &PS::vstAuthorsColWid,
                     i, kAuthorColumnWidths[std::size_t(i)]);
        t.addElement(QStringLiteral("vstAuthors.ListViewColPos.%1").arg(i), &PS::vstAuthorsColPos,
                     i, i);
        t.addElement(QStringLiteral("vstAuthors.ListViewColVis.%1").arg(i), &PS::vstAuthorsColVis,
                     i, true);
    }
    // A member of a local object is not moved implicitly on return; without std::move the whole
    // vector would be copied.
    return std::move(t.defs);
}

// ---- reading values of a known type -------------------------------------------

// A stored integer is a DWORD: its unsigned form (as the registry may hand
// it over) is taken as the same 32 bits.
std::optional<int> wholeNumber(const QVariant& v)
{
    // Worked on in 64 bits, so that the range test at the end can see values too large for an int
    // before they are narrowed.
    qint64 n = 0;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        n = v.toLongLong();
        break;
    // Tested while still unsigned: cast first, a value such as 2^64-1 would become -1 and pass the
    // range test below.
    case QMetaType::ULongLong: {
        const quint64 u = v.toULongLong();
        if (u > std::numeric_limits<quint32>::max())
            return std::nullopt;
        n = qint64(u);
        break;
    }
    // QSettings hands over INI values as strings, so this is the usual path for a file. The base
    // is fixed at ten: " 12 " gives 12 and "010" gives 10, while "0x10", "1.5" and empty text give
    // nothing.
    case QMetaType::QString: {
        bool ok = false;
        n = v.toString().trimmed().toLongLong(&ok, 10);
        if (!ok)
            return std::nullopt;
        break;
    }
    // A missing key arrives here as an invalid QVariant, so callers may pass the result of value()
    // without testing for the key first.
    default:
        return std::nullopt;
    }
    // The accepted range joins the signed and the unsigned 32-bit ranges, from -2147483648 to
    // 4294967295. Both 4294967295 and -1 therefore come out as -1, since they are the same 32
    // bits.
    if (n < std::numeric_limits<qint32>::min() || n > qint64(std::numeric_limits<quint32>::max()))
        return std::nullopt;
    return int(quint32(n)); // C++20: modular, so 0x80000008 comes back as clWindowText
}

// Reads a value as text, or gives nothing for a missing value or a type not listed here.
std::optional<QString> textValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    // The blank after the comma is supplied here, not remembered: a line holding a,b comes back as
    // "a, b".
    case QMetaType::QStringList:
        // An INI line with a bare comma is read as a list; put it back together.
        return v.toStringList().join(QStringLiteral(", "));
    // Text made up of digits may have been stored as a number; it is still good text.
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return v.toString();
    default:
        return std::nullopt;
    }
}

// Turns a single stored value into the type its row declares, or nothing when it does not fit. A
// StringList gives nothing because its entries lie under several keys; LoadSettings sends such
// rows to readList() before it gets here.
std::optional<SettingValue> convert(const QVariant& v, SettingType type)
{
    switch (type) {
    case SettingType::Bool:
        // Zero is off and any other whole number is on, so a stored 5 or -1 reads as true.
        if (const auto n = wholeNumber(v))
            return SettingValue(std::in_place_type<bool>, *n != 0);
        return std::nullopt;
    case SettingType::Int:
        if (const auto n = wholeNumber(v))
            return SettingValue(std::in_place_type<int>, *n);
        return std::nullopt;
    case SettingType::String:
        if (const auto s = textValue(v))
            return SettingValue(std::in_place_type<QString>, *s);
        return std::nullopt;
    case SettingType::StringList:
        break;
    }
    return std::nullopt;
}

// The reverse of convert() for rows of one value. A list yields an invalid QVariant, so
// SaveSettings has to send lists to writeList() instead.
QVariant storedForm(const SettingValue& v)
{
    // Booleans are stored as the numbers 0 and 1, as the registry holds them.
    if (const bool* b = std::get_if<bool>(&v))
        return QVariant(int(*b ? 1 : 0));
    if (const int* n = std::get_if<int>(&v))
        return QVariant(*n);
    if (const QString* s = std::get_if<QString>(&v))
        return QVariant(*s);
    return {};
}

// Builds the message for a value of the wrong type. Its ending says what becomes of the value: an
// entry of a list is dropped on its own, anything else falls back as a whole.
QString wrongTypeMessage(const QString& name, SettingType type, bool isListEntry = false)
{
    QString what;
    switch (type) {
    case SettingType::Bool:
        what = QCoreApplication::translate("Settings", "is not a number (0 for off, 1 for on)");
        break;
    case SettingType::Int:
    case SettingType::StringList: // its count
        what = QCoreApplication::translate("Settings", "is not a whole number");
        break;
    case SettingType::String:
        what = QCoreApplication::translate("Settings", "is not text");
        break;
    }
    // The three texts go in with a single arg() call, so a sequence such as %2 inside a setting's
    // name is not taken for a marker.
    return QCoreApplication::translate("Settings", "The setting \"%1\" has a value that %2; %3.")
        .arg(name, what,
             isListEntry ? QCoreApplication::translate("Settings", "it is left out")
                         : QCoreApplication::translate("Settings", "its default is used"));
}

// The entries of a numbered list: "<prefix>0", "<prefix>1" ... below `count`,
// in number order, whether or not some are missing.
QStringList listEntryNames(const QStringList& keys, const QString& prefix, int count)
{
    // Looks through the keys that exist instead of counting up to `count`, so gaps do no harm and
    // a huge stored count costs nothing. With the keys MRU.SearchFor10, MRU.SearchFor2 and
    // MRU.SearchForItems and a count of 11, the result is MRU.SearchFor2, then MRU.SearchFor10.
    std::vector<std::pair<int, QString>> found;
    for (const QString& key : keys) {
        if (!key.startsWith(prefix))
            continue;
        // The key of the count may itself start with the prefix, as "MRU.SearchForItems" does; the
        // rest, "Items", is no number and drops out below.
        const QString digits = key.mid(prefix.size());
        bool ok = false;
        const int i = digits.toInt(&ok, 10);
        // Comparing the number's own spelling with the digits refuses forms such as "01" or "+1",
        // so that no two keys can claim the same index. A count of zero or less lets nothing
        // through.
        if (ok && i >= 0 && i < count && QString::number(i) == digits)
            found.emplace_back(i, key);
    }
    // Pairs sort by their number first; sorted as text, entry 10 would come before entry 2.
    std::sort(found.begin(), found.end());
    QStringList names;
    for (const auto& f : found)
        names << f.second;
    return names;
}

// Nothing when the count is not a number; entries of the wrong type are left out.
std::optional<QStringList> readList(QSettings& qs, const QString& countName,
                                    const QString& itemPrefix, QStringList* messages)
{
    // Callers test that the count's key exists before they call. Without that, a list never stored
    // would be reported here as having a count of the wrong type.
    const auto count = wholeNumber(qs.value(countName));
    if (!count) {
        // `messages` may be null, for callers that do not report problems.
        if (messages)
            *messages << wrongTypeMessage(countName, SettingType::Int);
        return std::nullopt;
    }
    QStringList items;
    for (const QString& name : listEntryNames(qs.childKeys(), itemPrefix, *count)) {
        if (const auto text = textValue(qs.value(name)))
            items << *text;
        else if (messages)
            *messages << wrongTypeMessage(name, SettingType::String, true);
    }
    return items;
}

// Entries beyond the new count are not removed. After a list shrinks from five items to three,
// entries 3 and 4 remain in the store, but listEntryNames() ignores them because they are not
// below the count.
void writeList(QSettings& qs, const QString& countName, const QString& itemPrefix,
               const QStringList& items)
{
    qs.setValue(countName, int(items.size()));
    for (int i = 0; i < items.size(); ++i)
        qs.setValue(itemPrefix + QString::number(i), items[i]);
}

// Writes the pending changes; true when they reached the store.
bool commit(QSettings& qs, const SettingsStore& store)
{
    // QSettings keeps the first error it met: a file with damaged lines
    // reports FormatError even when it was rewritten. Such a file always
    // changes when it is written (the damaged lines go), so compare.
    QByteArray before;
    // Has to be read before sync(), which replaces the file. If the file does not exist yet,
    // `before` stays empty and any content found afterwards counts as a change.
    if (store.isIniFile()) {
        QFile f(qs.fileName());
        if (f.open(QIODevice::ReadOnly))
            before = f.readAll();
    }
    qs.sync();
    switch (qs.status()) {
    case QSettings::NoError:
        return true;
    case QSettings::AccessError:
        return false;
    case QSettings::FormatError:
        break;
    }
    // The comparison of contents needs a file; for the registry a format error is not taken as a
    // failed write.
    if (!store.isIniFile())
        return true;
    // Opened anew because sync() may have put another file under this name. A file that cannot be
    // read back, or that is as it was, means the changes were not written.
    QFile f(qs.fileName());
    return f.open(QIODevice::ReadOnly) && f.readAll() != before;
}

} // namespace

// ---- SettingDef ----------------------------------------------------------------

SettingValue SettingDef::get(const PithbookSettings& s) const
{
    // The accessor gives a typed pointer into `s`, and the visitor copies what it points at into a
    // value of the same type. The accessor takes a non-const object, hence the const_cast; nothing
    // is written through the pointer here.
    return std::visit(
        [](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            return SettingValue(std::in_place_type<T>, *p);
        },
        field(const_cast<PithbookSettings&>(s)));
}

// Stores `v` in the row's member. A value of another type than the member leaves it unchanged and
// reports nothing, so callers convert to the row's type first.
void SettingDef::set(PithbookSettings& s, const SettingValue& v) const
{
    std::visit(
        [&v](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            if (const T* value = std::get_if<T>(&v))
                *p = *value;
        },
        field(s));
}

// The table is built on the first call, so it is ready even for a PithbookSettings constructed
// during static initialisation. It never changes afterwards, so references and pointers into it
// stay valid while the program runs.
const std::vector<SettingDef>& MainKeyTable()
{
    static const std::vector<SettingDef> table = buildTable();
    return table;
}

// Compares names exactly, upper and lower case included, and gives null for a name without a row.
// The pointer belongs to the table and must not be deleted.
const SettingDef* FindSetting(const QString& name)
{
    for (const SettingDef& d : MainKeyTable()) {
        if (d.name == name)
            return &d;
    }
    return nullptr;
}

// Takes the defaults from the table, so a new member needs a row in buildTable() to get its
// default here.
PithbookSettings::PithbookSettings()
{
    for (const SettingDef& d : MainKeyTable())
        d.set(*this, d.defaultValue);
}

// ---- SettingsStore ---------------------------------------------------------------

SettingsStore::SettingsStore(const QString& iniPath)
{
#ifdef Q_OS_WIN
    // On Windows an empty path assigns nothing; elsewhere it stands for the default file.
    if (!iniPath.isEmpty())
        m_iniPath = QFileInfo(iniPath).absoluteFilePath();
#else
    // Made absolute at once, so that a later change of the working directory does not lead open()
    // to another file.
    m_iniPath = QFileInfo(iniPath.isEmpty() ? defaultIniPath() : iniPath).absoluteFilePath();
#endif
}

QString SettingsStore::defaultIniPath()
{
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/Pithbook/Pithbook.ini");
}

// The place as shown to the user in messages, with the platform's separators; open() uses
// m_iniPath itself.
QString SettingsStore::location() const
{
    if (isIniFile())
        return QDir::toNativeSeparators(m_iniPath);
    return QStringLiteral("HKEY_CURRENT_USER\\") + QString::fromLatin1(SettingsKeys::Main);
}

// The caller owns the new object, which starts at the root: under HKEY_CURRENT_USER or at the top
// of the file. Callers enter groupPath() themselves, so the same key paths serve both kinds of
// store.
std::unique_ptr<QSettings> SettingsStore::open() const
{
    if (isIniFile())
        return std::make_unique<QSettings>(m_iniPath, QSettings::IniFormat);
    return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER"),
                                       QSettings::NativeFormat);
}

// QSettings separates groups with a slash, while key paths may be written with backslashes: A\B
// becomes A/B.
QString SettingsStore::groupPath(const QString& keyPath)
{
    QString path = keyPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

// A key counts as existing only when it holds a value or a subkey; an empty registry key gives
// false.
bool SettingsStore::keyExists(const QString& keyPath) const
{
    const auto qs = open();
    qs->beginGroup(groupPath(keyPath));
    return !qs->childKeys().isEmpty() || !qs->childGroups().isEmpty();
}

// The names of the direct subkeys only, without their path.
QStringList SettingsStore::subkeyNames(const QString& keyPath) const
{
    const auto qs = open();
    qs->beginGroup(groupPath(keyPath));
    return qs->childGroups();
}

// Gives nothing both for a missing value and for one that is not a whole number; the caller cannot
// tell the two apart.
std::optional<int> SettingsStore::readSubkeyInt(const QString& subkey, const QString& name) const
{
    const auto qs = open();
    qs->beginGroup(groupPath(subkey));
    if (!qs->contains(name))
        return std::nullopt;
    return wholeNumber(qs->value(name));
}

std::optional<bool> SettingsStore::readSubkeyBool(const QString& subkey, const QString& name) const
{
    if (const auto n = readSubkeyInt(subkey, name))
        return *n != 0;
    return std::nullopt;
}

std::optional<QString> SettingsStore::readSubkeyString(const QString& subkey,
                                                       const QString& name) const
{
    const auto qs = open();
    qs->beginGroup(groupPath(subkey));
    if (!qs->contains(name))
        return std::nullopt;
    return textValue(qs->value(name));
}

// Returns true only when commit() finds that the change reached the store. The group is left
// first, so nothing but the finished change is pending.
bool SettingsStore::writeSubkeyInt(const QString& subkey, const QString& name, int value)
{
    const auto qs = open();
    qs->beginGroup(groupPath(subkey));
    qs->setValue(name, value);
    qs->endGroup();
    return commit(*qs, *this);
}

// Stored as 0 or 1, the same form that storedForm() gives the settings of the main key.
bool SettingsStore::writeSubkeyBool(const QString& subkey, const QString& name, bool value)
{
    return writeSubkeyInt(subkey, name, value ? 1 : 0);
}

bool SettingsStore::writeSubkeyString(const QString& subkey, const QString& name,
                                      const QString& value)
{
    const auto qs = open();
    qs->beginGroup(groupPath(subkey));
    qs->setValue(name, value);
    qs->endGroup();
    return commit(*qs, *this);
}

// An absent list, a count that is no number and a list stored empty all come back as an empty
// list. Entries of the wrong type are left out silently, since no messages are passed on.
QStringList SettingsStore::readSubkeyList(const QString& subkey, const QString& countName,
                                          const QString& itemPrefix) const
{
    const auto qs = open();
    qs->beginGroup(groupPath(subkey));
    if (!qs->contains(countName))
        return {};
    return readList(*qs, countName, itemPrefix, nullptr).value_or(QStringList());
}

bool SettingsStore::writeSubkeyList(const QString& subkey, const QString& countName,
                                    const QString& itemPrefix, const QStringList& items)
{
    const auto qs = open();
    qs->beginGroup(groupPath(subkey));
    writeList(*qs, countName, itemPrefix, items);
    qs->endGroup();
    return commit(*qs, *this);
}

// ---- loading and saving ------------------------------------------------------------

QStringList LoadSettings(const SettingsStore& store, PithbookSettings& s)
{
    // `s` should hold the defaults on entry: a row that is missing, skipped or of the wrong type
    // leaves its member untouched. The messages returned are for the user, and loading goes on
    // after each problem.
    QStringList messages;
    const auto qs = store.open();
    qs->beginGroup(SettingsStore::groupPath(QString::fromLatin1(SettingsKeys::Main)));
    // Lets a setting never stored pass in silence, while one stored with the wrong type gets a
    // message.
    const QStringList present = qs->childKeys();
    for (const SettingDef& d : MainKeyTable()) {
        if (d.flags & SettingDef::WriteOnly)
            continue;
        // "MainWindow.Maximized" comes first in the table.
        if ((d.flags & SettingDef::WindowGeometry) && s.MainWindowMaximized)
            continue;
        if (!present.contains(d.name))
            continue;
        // Handled apart because the value under the row's own name is only the count. An
        // unreadable count leaves the list as it was, and readList() has added the message.
        if (d.type() == SettingType::StringList) {
            if (const auto list = readList(*qs, d.name, d.itemPrefix, &messages))
                d.set(s, *list);
            continue;
        }
        if (const auto v = convert(qs->value(d.name), d.type()))
            d.set(s, *v);
        else
            messages << wrongTypeMessage(d.name, d.type());
    }
    qs->endGroup();

    // Checked after the loop, so the lines QSettings could parse have been taken over already; a
    // format error costs only the damaged ones.
    if (store.isIniFile() && qs->status() != QSettings::NoError) {
        const QString file = store.location();
        if (qs->status() == QSettings::AccessError) {
            messages << QCoreApplication::translate(
                            "Settings", "The settings file \"%1\" could not be read; the default "
                                        "settings are used.")
                            .arg(file);
        } else {
            // The next save drops the lines QSettings could not parse.
            const QString copy = KeepCopyOfFile(qs->fileName(), Clock::now());
            // An empty name means that no copy was made, and the message then warns of the coming
            // loss instead of naming a copy.
            messages << (copy.isEmpty() ? QCoreApplication::translate(
                                              "Settings",
                                              "Some lines of the settings file \"%1\" could not be "
                                              "read and will be left out when the settings are "
                                              "next saved.")
                                              .arg(file)
                                        : QCoreApplication::translate(
                                              "Settings",
                                              "Some lines of the settings file \"%1\" could not be "
                                              "read; a copy of the file was kept as \"%2\".")
                                              .arg(file, QDir::toNativeSeparators(copy)));
        }
    }
    return messages;
}

SettingsSaveResult SaveSettings(SettingsStore& store, const PithbookSettings& s,
                                const QStringList& autostartArguments)
{
    // The settings and the start at login are two separate stores, and failure in one does not
    // stop the other. `ok` speaks for the settings alone; an autostart failure shows only in the
    // messages.
    SettingsSaveResult result;

    QString autostartError;
    const bool autostartOk = Autostart::setEnabled(s.RunAtStartUp, Autostart::programPath(),
                                                   autostartArguments, &autostartError);

    const auto qs = store.open();
    qs->beginGroup(SettingsStore::groupPath(QString::fromLatin1(SettingsKeys::Main)));
    for (const SettingDef& d : MainKeyTable()) {
        // A maximized window keeps the last stored normal geometry for the
        // next unmaximized start.
        if ((d.flags & SettingDef::WindowGeometry) && s.MainWindowMaximized)
            continue;
        // Rows marked WriteOnly are written like the rest; the flag matters only when loading.
        const SettingValue v = d.get(s);
        if (const QStringList* list = std::get_if<QStringList>(&v))
            writeList(*qs, d.name, d.itemPrefix, *list);
        else
            qs->setValue(d.name, storedForm(v));
    }
    qs->endGroup();
    result.ok = commit(*qs, store);

    if (!result.ok) {
        result.messages << QCoreApplication::translate(
                               "Settings", "The settings could not be saved in \"%1\": it or its "
                                           "folder cannot be written.")
                               .arg(store.location());
    }
    if (!autostartOk) {
        // Added only when the settings did reach the store, so that the autostart message does not
        // contradict the one above. The text starts with a blank because it follows the full stop
        // in "%1.%2".
        const QString tail =
            result.ok ? QStringLiteral(" The other settings were saved.") : QString();
        result.messages << (s.RunAtStartUp
                                ? QCoreApplication::translate(
                                      "Settings", "Pithbook could not be set to start when you log "
                                                  "in: %1.%2")
                                : QCoreApplication::translate(
                                      "Settings", "Pithbook could not be kept from starting when "
                                                  "you log in: %1.%2"))
                               .arg(autostartError, tail);
    }
    return result;
}

EntrySettings ReadEntrySettings(const SettingsStore& store)
{
    // Reads just these two settings, without walking the table and without messages: a value that
    // is no number leaves the preset standing.
    EntrySettings e;
    // Taken from a default-constructed PithbookSettings, so the default is stated in the table
    // alone.
    e.ShowSplash = PithbookSettings().ShowSplash;
    const auto qs = store.open();
    // Absent means off once settings were stored (the value was never
    // written then); with no settings at all, a first run, a second copy must
    // not open the same database beside the first.
    e.OnlyAllowOneInstance = qs->allKeys().isEmpty();
    qs->beginGroup(SettingsStore::groupPath(QString::fromLatin1(SettingsKeys::Main)));
    if (const auto n = wholeNumber(qs->value(QStringLiteral("ShowSplash"))))
        e.ShowSplash = *n != 0;
    if (const auto n = wholeNumber(qs->value(QStringLiteral("OnlyAllowOneInstance"))))
        e.OnlyAllowOneInstance = *n != 0;
    return e;
}
