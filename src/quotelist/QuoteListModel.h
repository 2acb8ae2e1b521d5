#pragma once

class DatabaseSession;

#include "storage/Database.h"

#include <QAbstractTableModel>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// One row of the quote list: the quotation's index in QuoteList and the text
// of the last column (its author in folder mode, its first folder in author
// mode). Rows never copy a quotation.
struct QuoteRowData {
    static constexpr int OwnerTextLimit = 80;

    std::int32_t QuoteIndex = -1;
    QString OwnerText;
};

// The thirteen columns of the quote list.
namespace QuoteColumn
{
enum : int {
    Num = 0,
    Icon = 1,
    Rating = 2,
    Date = 3,
    Quotation = 4,
    Source = 5,
    Edition = 6,
    PageNumber = 7,
    Publisher = 8,
    City = 9,
    Language = 10,
    CopyrightDate = 11,
    Owner = 12,
    Count = 13
};

struct Definition {
    const char* caption; // the caption of the last column depends on the mode
    int width;           // at first
    int minWidth;        // 0 = no limit of its own
    int maxWidth;        // 0 = no limit of its own
    bool shownAtFirst;
};
const Definition& definition(int column);
} // namespace QuoteColumn

// The text a cell shows for a quotation on row `row` (0-based). Column 1 (an
// image) and columns outside 0..12 have none.
QString QuoteCellText(const QuoteRecord& quote, const QuoteRowData& rowData, int row,
                      int column);

// Orders two quotations for a sort column: < 0 when `a` comes first in
// ascending order. Columns without an order (0, -1, anything else) compare
// equal; text columns ignore the case of A-Z only.
int CompareQuotes(const QuoteRecord& a, const QuoteRowData& ra, const QuoteRecord& b,
                  const QuoteRowData& rb, int column);

// The row to focus once the selected rows are removed, as a row number from
// before the removal: the first unselected row after the first selected one,
// else the last unselected row, else -1 (none selected, or all of them).
int NodeToFocusAfterRemoval(const std::vector<int>& selectedRows, int rowCount);

// The quote list's model: rows of QuoteRowData over the open database.
class QuoteListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Roles { QuoteIndexRole = Qt::UserRole + 1 };

    explicit QuoteListModel(QObject* parent = nullptr);

    // Points into the session's database from now on; another database
    // empties the list.
    void follow(const DatabaseSession& session);
    // The database the rows point into; setting one empties the list.
    void setDatabase(const Database* db);
    const Database* database() const { return m_db; }

    // Fills the list with the live quotations of folder `id` (byAuthor false)
    // or of author `id` (byAuthor true) in QuoteList order. An id below 0
    // only empties the list. The list is not sorted here.
    void BuildQuoteList(std::int32_t id, bool byAuthor);
    // Empties the list; the caption of the last column stays.
    void clear();
    // Replaces the rows (search results and the like), in this order.
    void setRows(std::vector<QuoteRowData> rows);
    // Shows only the rows `keep` accepts, taken from all the list's rows in
    // their order; an empty function shows them all again. Building the list
    // again (another folder...) ends the filter.
    void setFilter(std::function<bool(const QuoteRowData&)> keep);
    // The same with `keep` asked only about the rows shown now: for a filter
    // that keeps no row the present one does not (a longer text typed).
    void narrowFilter(std::function<bool(const QuoteRowData&)> keep);
    bool isFiltered() const { return bool(m_keep); }
    // The rows of the list with those filtered out: what the folder or author holds.
    int listedCount() const { return isFiltered() ? int(m_all.size()) : rowCount(); }
    // The folder whose quotations are listed; -1 when the list shows none,
    // an author's, or rows it was given.
    std::int32_t listedFolder() const { return m_listedFolder; }
    // On while the rows are an author's quotations.
    bool authorMode() const { return m_authorMode; }

    const std::vector<QuoteRowData>& rows() const { return m_rows; }
    // A row's index into QuoteList; -1 for a row number outside the list.
    int quoteIndex(int row) const;
    const QuoteRowData& rowData(int row) const;
    // The quotation of a valid row, null for an invalid one.
    const QuoteRecord* quote(int row) const;
    const QuoteRecord* quoteOf(const QuoteRowData& row) const;
    bool isValidRow(int row) const { return quote(row) != nullptr; }
    // The first row showing QuoteList[quoteIndex]; -1 when none does.
    int rowOfQuote(int quoteIndex) const;

    // After a quotation was edited: its row's owner text (cut to 80
    // characters), and a repaint of a row whose record changed.
    void setOwnerText(int row, const QString& text);
    void refreshRow(int row);
    // Removes these rows (any order, duplicates ignored).
    void removeRowsAt(std::vector<int> rows);

    // Stable sort in either direction: rows that compare equal keep their
    // present order. Selections and the current row follow their rows.
    void sortRows(int column, Qt::SortOrder order);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override
    {
        sortRows(column, order);
    }

private:
    void dropFilter();
    // The order the rows would have sorted by `column`: positions into `rows`.
    std::vector<std::size_t> sortedOrder(const std::vector<QuoteRowData>& rows, int column,
                                         Qt::SortOrder order) const;

    const Database* m_db = nullptr;
    std::vector<QuoteRowData> m_rows; // the rows shown
    std::vector<QuoteRowData> m_all;  // every row of the list while a filter hides some
    std::int32_t m_listedFolder = -1;
    std::function<bool(const QuoteRowData&)> m_keep;
    bool m_authorMode = false;
};
