#pragma once

#include <QAbstractTableModel>
#include <QByteArray>

#include <cstdint>
#include <functional>
#include <vector>

// One hit of the advanced search: where it was found and what the grid shows.
struct SearchRow {
    std::int32_t folderId = 0;
    int quoteIndex = -1; // into the open database's QuoteList
    QByteArray folder;   // the folder's name, up to 80 characters
    QByteArray extract;  // the first 75 characters of the text
};

// The result grid's rows: "Num" (the position, from 1), "Extract" and
// "Folder". Rows stay in the order the search found them until sortBy;
// every second row is light grey; a hit whose quotation has been deleted
// since the search is drawn greyed.
class SearchResultsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { NumColumn = 0, ExtractColumn = 1, FolderColumn = 2 };

    explicit SearchResultsModel(QObject* parent = nullptr);

    void setRows(std::vector<SearchRow> rows);
    void clear() { setRows({}); }
    const SearchRow& row(int i) const { return m_rows[std::size_t(i)]; }
    // Asked when a row is drawn: false greys it.
    void setLiveCheck(std::function<bool(int quoteIndex)> live) { m_live = std::move(live); }

    // A click on a header: the current sort column reverses its direction,
    // another column becomes the sort column (ascending); "Num" is ignored.
    void headerClicked(int column);
    // Sorts by the current column and direction, when a header was clicked.
    void sortNow();
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_order; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<SearchRow> m_rows;
    std::function<bool(int)> m_live;
    int m_sortColumn = -1; // none until a header is clicked
    Qt::SortOrder m_order = Qt::AscendingOrder;
};
