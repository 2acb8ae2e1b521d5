/*
 * Supplies the quote list's table: a row holds only an index into the database's quotations and an
 * owner text, and cell texts are made from the record when a view asks. Rows are filled from a
 * folder, an author or a ready list, and can then be filtered, sorted and removed without changing
 * a record. While a filter is on, m_rows holds the rows shown and m_all the whole list, so
 * operations that change rows must keep both in step. The database is held by plain pointer and
 * must be detached before it goes away, which follow() arranges for a session. The free functions
 * hold the column table, the cell texts and the comparison rules.
 */
#include "QuoteListModel.h"

#include "session/DatabaseSession.h"

#include "session/Utilities.h"
#include "storage/StoredText.h"
#include "storage/StoredText.h"

#include <QCoreApplication>
#include <QHash>
#include <QIcon>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>

namespace QuoteColumn
{

// Looked up by position, so the entries must stand in the order of the column constants. The array
// would accept too few entries and fill up the rest with empty ones, so add a new column in both
// places. A column out of range is clamped: -1 gets the first entry, a number too high the last.
// Captions are only marked for translation here; headerData translates them.
const Definition& definition(int column)
{
    static const std::array<Definition, Count> table = {{
        // The text columns are never narrower than their texts need to be
        // read; the quotation takes whatever width the others leave.
        {QT_TRANSLATE_NOOP("QuoteColumn", "Num"), 35, 35, 100, true},
        {QT_TRANSLATE_NOOP("QuoteColumn", "Icon"), 48, 5, 48, true},
        {QT_TRANSLATE_NOOP("QuoteColumn", "Rtg %"), 43, 5, 100, true},
        {QT_TRANSLATE_NOOP("QuoteColumn", "Date"), 60, 0, 0, true},
        {QT_TRANSLATE_NOOP("QuoteColumn", "Quotation"), 200, 0, 0, true},
        {QT_TRANSLATE_NOOP("QuoteColumn", "Source"), 25, 100, 0, false},
        {QT_TRANSLATE_NOOP("QuoteColumn", "Edition"), 25, 60, 0, false},
        {QT_TRANSLATE_NOOP("QuoteColumn", "Page number"), 25, 0, 0, false},
        {QT_TRANSLATE_NOOP("QuoteColumn", "Publisher"), 25, 100, 0, false},
        {QT_TRANSLATE_NOOP("QuoteColumn", "City/Location"), 25, 90, 0, false},
        {QT_TRANSLATE_NOOP("QuoteColumn", "Language"), 25, 80, 0, false},
        {QT_TRANSLATE_NOOP("QuoteColumn", "Copyright Date"), 25, 0, 0, false},
        {QT_TRANSLATE_NOOP("QuoteColumn", "Author"), 47, 130, 0, true},
    }};
    return table[std::size_t(std::clamp(column, 0, Count - 1))];
}

} // namespace QuoteColumn

namespace
{

// Returns a view of the record's own bytes without copying, so it must not outlive the record or a
// change to the field. Columns that are not stored text give an empty view, which lets sortedOrder
// call this for whatever column it is sorting.
QByteArrayView textField(const QuoteRecord& q, int column)
{
    switch (column) {
    case QuoteColumn::Quotation:
        return QByteArrayView(q.Text);
    case QuoteColumn::Source:
        return q.Source.view();
    case QuoteColumn::Edition:
        return q.Edition.view();
    case QuoteColumn::PageNumber:
        return q.PageNumber.view();
    case QuoteColumn::Publisher:
        return q.Publisher.view();
    case QuoteColumn::City:
        return q.City.view();
    case QuoteColumn::Language:
        return q.Language.view();
    default:
        return {};
    }
}

// A range test, which holds only while the constants from Quotation to Language stay consecutive
// with nothing but text columns between them.
bool isTextColumn(int column)
{
    return column >= QuoteColumn::Quotation && column <= QuoteColumn::Language;
}

// These columns are ordered by the stored number and not by the text shown. Years before the era
// are negative, so 450BC (-450) comes before 1200AD.
bool isNumericColumn(int column)
{
    return column == QuoteColumn::Icon || column == QuoteColumn::Rating ||
           column == QuoteColumn::Date || column == QuoteColumn::CopyrightDate;
}

// One common number type lets the sort keep a single key for icons, ratings, years and dates.
// Other columns give 0, since sortedOrder asks without checking the column first.
double numericField(const QuoteRecord& q, int column)
{
    switch (column) {
    case QuoteColumn::Icon:
        return q.IconIndex;
    case QuoteColumn::Rating:
        return q.Rating;
    case QuoteColumn::Date:
        return q.QuoteYear;
    case QuoteColumn::CopyrightDate:
        return q.CopyrightDate;
    default:
        return 0;
    }
}

int compareNumbers(double a, double b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The limit counts characters while the field holds bytes, so sizeOfCharacters first finds how
// many bytes to keep. Cutting before decoding avoids converting text that would be dropped.
QString ownerTextOf(QByteArrayView bytes)
{
    return StoredText::decode(
        bytes.first(StoredText::sizeOfCharacters(bytes, QuoteRowData::OwnerTextLimit)));
}

// The author's display form, "Surname, FirstName", as at most 80 characters.
QString authorOwnerText(const AuthorRecord& a)
{
    QString name = a.displayName();
    qsizetype n = std::min<qsizetype>(name.size(), QuoteRowData::OwnerTextLimit);
    // QString counts UTF-16 units, and a character may take two. If the last unit kept is the
    // first half of such a pair, it goes too: a longer name cut at 80 is then 79 units long.
    if (n > 0 && n < name.size() && name[n - 1].isHighSurrogate())
        --n; // not half a character
    name.truncate(n);
    return name;
}

} // namespace

// Makes the text of one cell. The row is needed for the number column alone, which shows the
// present position counted from 1 and so changes with sorting and filtering. Columns without a
// case here, such as Icon, have no text.
QString QuoteCellText(const QuoteRecord& q, const QuoteRowData& rowData, int row, int column)
{
    switch (column) {
    case QuoteColumn::Num:
        return QString::number(row + 1);
    case QuoteColumn::Rating:
        // A rating of 0 or below shows a single space, so "0%" and "Unrated" look alike in the
        // list.
        return q.Rating > 0 ? QString::number(q.Rating) + QStringLiteral(" %")
                            : QStringLiteral(" ");
    // The sign of the year selects the era: -450 becomes "450BC", 1200 becomes "1200AD", and 0
    // means no year and stays empty. The year is widened before it is negated, because the lowest
    // 32-bit number has no positive counterpart of that size.
    case QuoteColumn::Date:
        // The era's place and form are the language's: "450BC", "450 v. Chr.".
        if (q.QuoteYear < 0)
            return QCoreApplication::translate("QuoteListModel", "%1BC")
                .arg(-qint64(q.QuoteYear));
        if (q.QuoteYear > 0)
            return QCoreApplication::translate("QuoteListModel", "%1AD").arg(q.QuoteYear);
        return QString();
    case QuoteColumn::Quotation:
        // A table row has one line, so each line break becomes one space. The change is made on a
        // copy, leaving the record as it is, and texts without a break skip the copy.
        if (q.Text.contains("\r\n")) {
            QByteArray oneLine = q.Text;
            oneLine.replace("\r\n", " ");
            return StoredText::decode(oneLine);
        }
        return StoredText::decode(q.Text);
    case QuoteColumn::Source:
    case QuoteColumn::Edition:
    case QuoteColumn::PageNumber:
    case QuoteColumn::Publisher:
    case QuoteColumn::City:
    case QuoteColumn::Language:
        return StoredText::decode(textField(q, column));
    case QuoteColumn::CopyrightDate:
        // Always the first date format, whatever the user chose for the grids.
        return DateText(0, q.CopyrightDate);
    case QuoteColumn::Owner:
        return rowData.OwnerText;
    default:
        return QString();
    }
}

// Returns a negative, zero or positive result for one column. The row data is passed along because
// the owner's text lives there and not in the record. Columns with no order of their own, such as
// Num, compare equal. sortedOrder applies the same rules to prepared keys, so a change here
// belongs there as well.
int CompareQuotes(const QuoteRecord& a, const QuoteRowData& ra, const QuoteRecord& b,
                  const QuoteRowData& rb, int column)
{
    if (isNumericColumn(column))
        return compareNumbers(numericField(a, column), numericField(b, column));
    if (isTextColumn(column))
        return StoredText::compareAZ(textField(a, column), textField(b, column));
    if (column == QuoteColumn::Owner)
        return StoredText::compareAZ(QStringView(ra.OwnerText), QStringView(rb.OwnerText));
    return 0;
}

// Picks the row that gets the focus, numbered as before the removal. It takes the first row after
// the topmost removed one that stays, or else the last row that stays. With 6 rows, removing 1, 2
// and 4 gives 3, and removing 4 and 5 gives 3 as well. If nothing stays, or no valid row was
// given, the result is -1.
int NodeToFocusAfterRemoval(const std::vector<int>& selectedRows, int rowCount)
{
    // A negative count is raised to 0 first, as the cast would otherwise turn it into a huge size.
    std::vector<char> selected(std::size_t(std::max(rowCount, 0)), 0);
    int first = -1;
    // Order and duplicates do not matter: the rows are ticked off in a table and the smallest is
    // remembered.
    for (int r : selectedRows) {
        if (r < 0 || r >= rowCount)
            continue;
        selected[std::size_t(r)] = 1;
        if (first < 0 || r < first)
            first = r;
    }
    if (first < 0)
        return -1;
    for (int r = first + 1; r < rowCount; ++r)
        if (!selected[std::size_t(r)])
            return r;
    // Reached when everything below the first removed row goes too, so this finds the row just
    // above it, if there is one.
    for (int r = rowCount - 1; r >= 0; --r)
        if (!selected[std::size_t(r)])
            return r;
    return -1;
}

// ---- QuoteListModel --------------------------------------------------------------

QuoteListModel::QuoteListModel(QObject* parent) : QAbstractTableModel(parent) {}

// The old rows are dropped together with the old pointer, since their indexes mean nothing in
// another database. The list is then empty until it is filled again; null simply detaches the
// model.
void QuoteListModel::setDatabase(const Database* db)
{
    beginResetModel();
    dropFilter();
    m_db = db;
    m_rows.clear();
    m_listedFolder = -1;
    endResetModel();
}

// Fills the list with the quotations of one folder or one author. The owner column shows the other
// side: the folder's name in an author's list, the author's name in a folder's list. Without a
// database nothing happens, and a negative id empties the list. A filter in force is dropped, not
// applied to the new rows.
void QuoteListModel::BuildQuoteList(std::int32_t id, bool byAuthor)
{
    if (!m_db)
        return;
    if (id < 0) {
        clear();
        return;
    }
    beginResetModel();
    m_rows.clear();
    dropFilter();
    // Only a folder's list is remembered by its id; -1 stands for no folder, which includes an
    // author's list.
    m_listedFolder = byAuthor ? -1 : id;
    const QuoteList& quotes = m_db->quotes;
    if (byAuthor) {
        // A quotation filed in several folders still gets one row here, with the folder from its
        // first slot as owner.
        const std::vector<int>& mine = m_db->QuotesByAuthor(id);
        m_rows.reserve(mine.size());
        for (const int i : mine) {
            const QuoteRecord& q = quotes[std::size_t(i)];
            QString owner;
            // An empty first slot names no folder (the root's id 0 included).
            if (q.FolderIds[0] > 0)
                if (const FolderNode* folder = m_db->FindFolderNode(q.FolderIds[0]))
                    owner = ownerTextOf(folder->data().Name.view());
            m_rows.push_back({std::int32_t(i), std::move(owner)});
        }
    } else {
        // Most quotations of a folder share their authors with others: keep one
        // shared string per author instead of converting the name for every row.
        const std::vector<int>& filed = m_db->QuotesInFolder(id);
        m_rows.reserve(filed.size());
        QHash<int, QString> names;
        for (const int i : filed) {
            const QuoteRecord& q = quotes[std::size_t(i)];
            QString owner;
            // The result is a position in the author list, negative if the id is unknown; the
            // quotation is then listed with an empty owner text.
            const int a = m_db->FindAuthorById(q.AuthorId);
            if (a >= 0) {
                auto it = names.constFind(a);
                if (it == names.cend())
                    it = names.insert(a, authorOwnerText(m_db->authors[a]));
                owner = *it;
            }
            m_rows.push_back({std::int32_t(i), std::move(owner)});
        }
    }
    endResetModel();
    // The owner column's caption depends on the mode, which changes only here, after the reset.
    // Views that read the header during the reset saw the old caption, so they are told
    // separately.
    if (m_authorMode != byAuthor) {
        m_authorMode = byAuthor;
        Q_EMIT headerDataChanged(Qt::Horizontal, QuoteColumn::Owner, QuoteColumn::Owner);
    }
}

// The folder is forgotten even if the list is already empty, as after listing an empty folder. The
// filter is tested too, because it may hide each row while m_all still holds them.
void QuoteListModel::clear()
{
    m_listedFolder = -1;
    if (m_rows.empty() && !isFiltered())
        return;
    beginResetModel();
    m_rows.clear();
    dropFilter();
    endResetModel();
}

// Takes over rows made elsewhere and cuts their owner texts to the usual limit. The indexes are
// not checked here: a row whose index leads to no record stays in the list with blank cells.
void QuoteListModel::setRows(std::vector<QuoteRowData> rows)
{
    beginResetModel();
    dropFilter();
    m_listedFolder = -1;
    m_rows = std::move(rows);
    for (QuoteRowData& r : m_rows)
        r.OwnerText.truncate(QuoteRowData::OwnerTextLimit);
    endResetModel();
}

int QuoteListModel::quoteIndex(int row) const
{
    return (row >= 0 && std::size_t(row) < m_rows.size()) ? m_rows[std::size_t(row)].QuoteIndex
                                                          : -1;
}

// An invalid row gets a shared empty entry instead of an error. quote() passes that entry on, so
// it relies on a default QuoteIndex that names no quotation. A reference to a real row holds only
// until the rows change.
const QuoteRowData& QuoteListModel::rowData(int row) const
{
    static const QuoteRowData none;
    return (row >= 0 && std::size_t(row) < m_rows.size()) ? m_rows[std::size_t(row)] : none;
}

const QuoteRecord* QuoteListModel::quote(int row) const
{
    return quoteOf(rowData(row));
}

// The index is checked against the present size of the list each time, so a row left over from a
// longer list gives null instead of reading past the end. A deleted record that is still in the
// list is returned like any other.
const QuoteRecord* QuoteListModel::quoteOf(const QuoteRowData& row) const
{
    const int i = row.QuoteIndex;
    if (!m_db || i < 0 || std::size_t(i) >= m_db->quotes.size())
        return nullptr;
    return &m_db->quotes[std::size_t(i)];
}

// Shows only the rows for which keep is true; an empty function ends the filter. The test runs
// over the whole list, so a new filter can bring back rows the last one hid. With 5 rows of which
// 2 pass, m_all holds 5 and m_rows 2; ending the filter moves the 5 back.
void QuoteListModel::setFilter(std::function<bool(const QuoteRowData&)> keep)
{
    if (!keep && !isFiltered())
        return;
    beginResetModel();
    // Only the first filter moves the shown rows into m_all. Under a later one m_all already holds
    // the whole list, and overwriting it would lose the hidden rows.
    if (!isFiltered())
        m_all = std::move(m_rows);
    // Quotations deleted while they were filtered out leave the list now.
    std::erase_if(m_all, [this](const QuoteRowData& r) {
        const QuoteRecord* q = quoteOf(r);
        // Rows that lead to no record are kept; only a record that exists and is no longer live
        // drops its row.
        return q && !q->isLive();
    });
    m_rows.clear();
    m_keep = std::move(keep);
    if (m_keep) {
        for (const QuoteRowData& r : m_all)
            if (m_keep(r))
                m_rows.push_back(r);
    } else {
        m_rows = std::move(m_all);
        m_all.clear();
    }
    endResetModel();
}

// Tests only the rows now shown, which saves going through the whole list. The new condition must
// therefore accept nothing that the present filter rejects, as when a search for "lov" grows to
// "love"; otherwise use setFilter. m_all stays whole, so a wider filter can follow.
void QuoteListModel::narrowFilter(std::function<bool(const QuoteRowData&)> keep)
{
    if (!isFiltered() || !keep) {
        setFilter(std::move(keep));
        return;
    }
    beginResetModel();
    std::erase_if(m_rows, [&keep](const QuoteRowData& r) { return !keep(r); });
    // Stored only after the rows were tested, because the test above uses keep by reference and
    // the move empties it.
    m_keep = std::move(keep);
    endResetModel();
}

// Discards the hidden rows and does not put them back into the list. Callers replace or clear
// m_rows as well, and call this inside a model reset, since nothing is announced here.
void QuoteListModel::dropFilter()
{
    m_keep = {};
    m_all.clear();
}

// Looks through the rows shown, one by one. A quotation that the filter hides gives -1, just like
// one that is not listed.
int QuoteListModel::rowOfQuote(int quoteIndex) const
{
    for (std::size_t r = 0; r < m_rows.size(); ++r)
        if (m_rows[r].QuoteIndex == quoteIndex)
            return int(r);
    return -1;
}

void QuoteListModel::setOwnerText(int row, const QString& text)
{
    if (row < 0 || std::size_t(row) >= m_rows.size())
        return;
    m_rows[std::size_t(row)].OwnerText = text.left(QuoteRowData::OwnerTextLimit);
    // The whole list holds its own copy of the row, which would bring the old text back when the
    // filter ends. Matching goes by quotation, as the positions differ. Without a filter m_all is
    // empty and the loop does nothing.
    for (QuoteRowData& r : m_all)
        if (r.QuoteIndex == m_rows[std::size_t(row)].QuoteIndex)
            r.OwnerText = m_rows[std::size_t(row)].OwnerText;
    const QModelIndex cell = index(row, QuoteColumn::Owner);
    Q_EMIT dataChanged(cell, cell);
}

// Only tells the views to read the row again. Cell texts are not stored, so a changed record needs
// nothing more.
void QuoteListModel::refreshRow(int row)
{
    if (row < 0 || std::size_t(row) >= m_rows.size())
        return;
    Q_EMIT dataChanged(index(row, 0), index(row, QuoteColumn::Count - 1));
}

// Removes rows given in the numbering before the removal, in whatever order. Duplicates and rows
// out of range are dropped first; both the test for a single run and the walk below need the list
// sorted and free of repeats. The records themselves are not touched.
void QuoteListModel::removeRowsAt(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [this](int r) { return r < 0 || std::size_t(r) >= m_rows.size(); }),
               rows.end());
    if (rows.empty())
        return;
    if (isFiltered()) {
        // The rows go from the whole list as well.
        std::vector<std::int32_t> gone;
        // Collected before m_rows changes, while the row numbers still fit. The whole list is
        // matched by quotation index, sorted here for the binary search.
        gone.reserve(rows.size());
        for (int r : rows)
            gone.push_back(m_rows[std::size_t(r)].QuoteIndex);
        std::sort(gone.begin(), gone.end());
        std::erase_if(m_all, [&gone](const QuoteRowData& d) {
            return std::binary_search(gone.begin(), gone.end(), d.QuoteIndex);
        });
    }
    const int firstRemoved = rows.front();
    // Sorted rows without repeats form one run exactly when their span equals their count: 3, 4, 5
    // gives 5 - 3 + 1 = 3 for three rows, while 3 and 5 give 3 for two.
    if (rows.back() - rows.front() + 1 == int(rows.size())) {
        // One run of rows: removed as such.
        beginRemoveRows({}, rows.front(), rows.back());
        m_rows.erase(m_rows.begin() + rows.front(), m_rows.begin() + rows.back() + 1);
        endRemoveRows();
    } else {
        // Rows scattered over the list go in one pass: what stays moves up,
        // and indexes held on removed rows become invalid.
        Q_EMIT layoutAboutToBeChanged();
        // Maps each old row to its new one, or to -1 if it goes. Removing rows 1 and 3 of 5 gives
        // 0, -1, 1, -1, 2.
        std::vector<int> newRow(m_rows.size());
        std::size_t removedSoFar = 0, kept = 0;
        for (std::size_t r = 0; r < m_rows.size(); ++r) {
            if (removedSoFar < rows.size() && rows[removedSoFar] == int(r)) {
                newRow[r] = -1;
                ++removedSoFar;
            } else {
                newRow[r] = int(kept);
                m_rows[kept++] = std::move(m_rows[r]);
            }
        }
        m_rows.resize(kept);
        // These indexes still carry the old row numbers, which newRow translates. The rows must
        // already be shortened, because index() checks the new numbers against the present row
        // count. Selections and the current row depend on this step.
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex& i : from) {
            const int r = newRow[std::size_t(i.row())];
            to << (r < 0 ? QModelIndex() : index(r, i.column()));
        }
        changePersistentIndexList(from, to);
        Q_EMIT layoutChanged();
    }
    // The rows that moved up show new numbers.
    if (std::size_t(firstRemoved) < m_rows.size())
        Q_EMIT dataChanged(index(firstRemoved, QuoteColumn::Num),
                           index(int(m_rows.size()) - 1, QuoteColumn::Num));
}

// Works out an order without moving anything: entry r of the result is the old position of the row
// that belongs at r. Owner texts C, A, B sorted ascending give 1, 2, 0. The keys hold views into
// the records, so the quotations must not change while this runs.
std::vector<std::size_t> QuoteListModel::sortedOrder(const std::vector<QuoteRowData>& rows,
                                                    int column, Qt::SortOrder order) const
{
    const std::size_t n = rows.size();
    // Sort keys gathered once: the comparisons then touch no record, and an
    // invalid row (key missing) compares equal to every other row.
    // A text key also holds its first sixteen folded bytes as two numbers,
    // which decide most comparisons without reaching into the texts.
    struct Key {
        bool valid;
        double number;
        StoredText::SortHead head;
        QByteArrayView bytes;
    };
    std::vector<Key> keys(n);
    for (std::size_t r = 0; r < n; ++r) {
        const QuoteRecord* q = quoteOf(rows[r]);
        const QByteArrayView text = q ? textField(*q, column) : QByteArrayView();
        const QString& owner = rows[r].OwnerText;
        // The owner's text is in the row and the other texts are in the record, so the head is
        // taken from whichever the column uses. For a number column the text is empty and the head
        // plays no part.
        const StoredText::SortHead head = column == QuoteColumn::Owner
                                              ? StoredText::sortHead(QStringView(owner))
                                              : StoredText::sortHead(text);
        keys[r] = {q != nullptr, q ? numericField(*q, column) : 0.0, head, text};
    }
    const auto compare = [&](std::size_t a, std::size_t b) {
        const Key& ka = keys[a];
        const Key& kb = keys[b];
        if (!ka.valid || !kb.valid)
            return 0;
        if (isNumericColumn(column))
            return compareNumbers(ka.number, kb.number);
        // Heads that differ order the texts as the whole comparison would.
        if (ka.head != kb.head)
            return ka.head < kb.head ? -1 : 1;
        if (column == QuoteColumn::Owner)
            return StoredText::compareAZ(QStringView(rows[a].OwnerText),
                                         QStringView(rows[b].OwnerText));
        return StoredText::compareAZ(ka.bytes, kb.bytes);
    };

    std::vector<std::size_t> order_(n);
    std::iota(order_.begin(), order_.end(), std::size_t(0));
    // Descending is its own stable sort, not the ascending result reversed,
    // so equal rows keep their order in both directions.
    if (order == Qt::AscendingOrder)
        std::stable_sort(order_.begin(), order_.end(),
                         [&](std::size_t a, std::size_t b) { return compare(a, b) < 0; });
    else
        std::stable_sort(order_.begin(), order_.end(),
                         [&](std::size_t a, std::size_t b) { return compare(a, b) > 0; });
    return order_;
}

// Sorts the rows in place and keeps selection and focus on their quotations. A column without an
// order, such as Num, leaves the list as it is.
void QuoteListModel::sortRows(int column, Qt::SortOrder order)
{
    if (!(isNumericColumn(column) || isTextColumn(column) || column == QuoteColumn::Owner))
        return;
    // The rows filtered out keep the order they would have.
    if (isFiltered() && m_all.size() > 1) {
        // The whole list is sorted on its own and without a signal, as no view sees it. This comes
        // before the early returns below, since the hidden rows may need sorting even when fewer
        // than two are shown.
        const std::vector<std::size_t> all = sortedOrder(m_all, column, order);
        std::vector<QuoteRowData> sorted;
        sorted.reserve(all.size());
        for (std::size_t r : all)
            sorted.push_back(std::move(m_all[r]));
        m_all = std::move(sorted);
    }
    const std::size_t n = m_rows.size();
    if (n < 2)
        return;
    const std::vector<std::size_t> order_ = sortedOrder(m_rows, column, order);

    // If each row is already in its place, the views are spared a layout change.
    bool moved = false;
    for (std::size_t r = 0; r < n && !moved; ++r)
        moved = order_[r] != r;
    if (!moved)
        return;

    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<QuoteRowData> sorted;
    sorted.reserve(n);
    std::vector<int> newRowOf(n);
    for (std::size_t r = 0; r < n; ++r) {
        sorted.push_back(std::move(m_rows[order_[r]]));
        // The reverse of order_: it tells where an old row has gone. An order of 1, 2, 0 gives 2,
        // 0, 1, so old row 0 is now row 2.
        newRowOf[order_[r]] = int(r);
    }
    m_rows = std::move(sorted);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from)
        to.append(index(newRowOf[std::size_t(i.row())], i.column()));
    // Without this, persistent indexes would stay on their row numbers and the selection would end
    // up on other quotations.
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// The table is flat: a cell has no rows beneath it, so a valid parent gives 0. columnCount follows
// the same rule.
int QuoteListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int QuoteListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : QuoteColumn::Count;
}

// Texts are made anew on each call and not cached. A row without a record shows nothing but still
// answers QuoteIndexRole with the index it holds.
QVariant QuoteListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QuoteRecord* q = quote(index.row());
    switch (role) {
    case Qt::DisplayRole:
        if (!q)
            return {};
        return QuoteCellText(*q, m_rows[std::size_t(index.row())], index.row(), index.column());
    case QuoteIndexRole:
        return quoteIndex(index.row());
    default:
        return {};
    }
}

QVariant QuoteListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= QuoteColumn::Count)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // This caption follows the mode set by BuildQuoteList and not the column table, since the
        // column holds folders in an author's list.
        if (section == QuoteColumn::Owner)
            return m_authorMode ? QCoreApplication::translate("QuoteListModel", "Folder")
                                : QCoreApplication::translate("QuoteListModel", "Author");
        return QCoreApplication::translate("QuoteColumn", QuoteColumn::definition(section).caption);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(section == QuoteColumn::Rating
                                       ? Qt::AlignRight | Qt::AlignVCenter
                                       : Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::DecorationRole:
        if (section == QuoteColumn::Icon)
            return QIcon(QStringLiteral(":/share/icons/hot/hot-01.svg"));
        return {};
    default:
        return {};
    }
}

// No cell gets the editable flag, so views do not offer editing in place.
Qt::ItemFlags QuoteListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Rows are dragged onto the navigator's folders.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren |
           Qt::ItemIsDragEnabled;
}

// Ties the model to a session's changes of database. The old one is let go before it is replaced,
// so no row is read through a dead pointer. The new one is attached with an empty list, which
// somebody must then fill. The database already open at the time of this call is not attached
// here; that takes a call of setDatabase.
void QuoteListModel::follow(const DatabaseSession& session)
{
    connect(&session, &DatabaseSession::aboutToReplace, this, [this] { setDatabase(nullptr); });
    connect(&session, &DatabaseSession::replaced, this,
            [this, &session] { setDatabase(&session.db()); });
}
