/*
 * Supplies the result grid with its cells, colours and sorting from a plain vector of rows.
 * setRows replaces the vector, headerClicked chooses column and direction, and sortNow reorders
 * the rows in place. Texts stay in their stored form and are decoded only when a cell is drawn.
 * Replacing or sorting rows resets the model, so a view loses its current row and selection and
 * its owner must set them again.
 */
#include "SearchResults.h"

#include "storage/StoredText.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QPalette>

#include <algorithm>

SearchResultsModel::SearchResultsModel(QObject* parent) : QAbstractTableModel(parent) {}

void SearchResultsModel::setRows(std::vector<SearchRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// A second click on the same column flips the direction; another column starts ascending. Clicks
// on "Num" are ignored.
void SearchResultsModel::headerClicked(int column)
{
    if (column != ExtractColumn && column != FolderColumn)
        return;
    if (column == m_sortColumn) {
        m_order = m_order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    } else {
        m_sortColumn = column;
        m_order = Qt::AscendingOrder;
    }
    sortNow();
}

// A negative m_sortColumn means no sorting was chosen, and the rows keep the order they came in.
void SearchResultsModel::sortNow()
{
    if (m_sortColumn < 0 || m_rows.size() < 2)
        return;
    const bool byExtract = m_sortColumn == ExtractColumn;
    const bool ascending = m_order == Qt::AscendingOrder;
    beginResetModel();
    // Stable, so equal rows keep their order: sorting by extract and then by folder leaves the
    // extracts sorted within each folder. Descending tests c > 0 instead of negating c < 0,
    // because equal rows must compare false both ways.
    std::stable_sort(m_rows.begin(), m_rows.end(), [=](const SearchRow& a, const SearchRow& b) {
        const int c = byExtract ? StoredText::compareAZ(a.extract, b.extract)
                                : StoredText::compareAZ(a.folder, b.folder);
        return ascending ? c < 0 : c > 0;
    });
    endResetModel();
}

int SearchResultsModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent gets 0; the same holds for columnCount.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SearchResultsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant SearchResultsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SearchRow& r = m_rows[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case NumColumn:
            // Taken from the position, not the row's data, so the numbers run 1, 2, 3 after any
            // sort.
            return index.row() + 1;
        case ExtractColumn: {
            // One line in the grid: line breaks show as blanks.
            QString text = StoredText::decode(r.extract);
            // CR LF goes first so that a pair gives one blank: "a\r\nb" becomes "a b", not "a" and
            // "b" two blanks apart.
            text.replace(QLatin1String("\r\n"), QLatin1String(" "));
            return text.replace(QLatin1Char('\n'), QLatin1Char(' '))
                .replace(QLatin1Char('\r'), QLatin1Char(' '));
        }
        case FolderColumn:
            return StoredText::decode(r.folder);
        }
        break;
    case Qt::TextAlignmentRole:
        if (index.column() == NumColumn)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole: {
        // Light grey stripes on white in the blue theme; the desktop's own
        // list colours in the standard one.
        const Theme::Colours c = Theme::colours(Theme::current(), QApplication::palette());
        // The first row (index 0) has the list background, the second the stripe. Stripes go by
        // position and stay alternating after a sort.
        return QBrush(index.row() % 2 ? c.stripe : c.listBackground);
    }
    case Qt::ForegroundRole: {
        const Theme::Colours c = Theme::colours(Theme::current(), QApplication::palette());
        // Asks with the quotation's index, not the row number, as sorting moves rows. Without a
        // live check every row has the normal colour.
        return QBrush(m_live && !m_live(r.quoteIndex) ? c.dimText : c.listText);
    }
    default:
        break;
    }
    return {};
}

QVariant SearchResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Other roles and the vertical header keep Qt's defaults.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NumColumn:
        return tr("Num");
    case ExtractColumn:
        return tr("Extract");
    case FolderColumn:
        return tr("Folder");
    }
    return {};
}
