#pragma once

#include "QuoteCellPainting.h"
#include "QuoteListModel.h"

#include <QIcon>
#include <QPoint>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <array>
#include <vector>

class QAction;
class QMenu;
class QToolButton;
struct PithbookSettings;

// Paints the cells of the quote list by the rules of QuoteCellPainting.
class QuoteListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit QuoteListDelegate(QObject* parent = nullptr);

    void setRatingColours(const QuoteCellPainting::RatingTextColours& colours)
    {
        m_ratings = colours;
    }
    const QuoteCellPainting::RatingTextColours& ratingColours() const { return m_ratings; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const QIcon& hotIcon(int image) const;

    QuoteCellPainting::RatingTextColours m_ratings;
    mutable std::array<QIcon, 21> m_icons;
};

// The quote list "vdt": rows of a QuoteListModel, a sortable header with the
// column menu, and the list's own signals for the main window.
class QuoteListView : public QTreeView
{
    Q_OBJECT
public:
    explicit QuoteListView(QWidget* parent = nullptr);

    // Takes a QuoteListModel; the columns get their first widths and visibility.
    void setModel(QAbstractItemModel* model) override;
    QuoteListModel* quoteModel() const { return m_model; }
    QuoteListDelegate* quoteDelegate() const { return m_delegate; }

    // Selected rows in list order.
    std::vector<int> selectedRows() const;
    // The focused (current) row, -1 when none.
    int focusedRow() const;
    // Selects only this row, makes it the focused row and scrolls it into view.
    void focusRow(int row, ScrollHint hint = EnsureVisible);
    // Removes the selected rows and focuses the row NodeToFocusAfterRemoval
    // names; returns the QuoteList indexes of the removed rows.
    std::vector<int> removeSelectedRows();
    // Lets go of the rows of quotations deleted elsewhere (all of an
    // author's, an undo...); the first row is focused when the focused one went.
    void dropDeadRows();

    // Sort state kept by the header: a column (-1 none) and a direction.
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    void setSortState(int column, Qt::SortOrder order);
    // Sorts the rows by the sort state (after the list was filled).
    void sortList();

    bool isColumnShown(int column) const { return !isColumnHidden(column); }
    void setColumnShown(int column, bool shown);

    // The column menu, its entry for a column (null for "Num") and the
    // corner button "ColButton" that opens it.
    QMenu* columnMenu() const { return m_columnMenu; }
    QAction* columnAction(int column) const;
    QToolButton* columnButton() const { return m_columnButton; }

    // Sort direction, sort column, then each column's width, position and
    // visibility; then the column menu's check marks. Also the rating colours.
    void applySettings(const PithbookSettings& s);
    // Every column's width, position and visibility, and the sort state.
    void collectSettings(PithbookSettings& s) const;

Q_SIGNALS:
    void focusedRowChanged(int row);
    void deleteKeyReleased();
    void rowDoubleClicked(int row);
    // A left click on the "Icon" header: the quotation-icon menu opens at
    // `menuPos`, the click point moved 20 pixels left and 20 up.
    void iconHeaderClicked(QPoint menuPos);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    void headerClicked(int column);
    void sectionResized(int column, int oldSize, int newSize);
    void keepQuotationReadable();
    void buildColumnMenu();
    void columnEntryTriggered(int column, bool checked);
    void syncColumnChecks();
    void updateSortIndicator();
    void placeColumnButton();
    void applyDefaultLayout();
    // The width "Num" and "Rtg %" need for their caption (with the sort
    // arrow) and their widest text in the present fonts; 0 for the others.
    int neededWidth(int column) const;
    // `width` within the column's limits, raised to what it needs.
    int allowedWidth(int column, int width) const;
    // Widens "Num" when the rows' numbers have outgrown it.
    void fitNumberColumn();
    // Uniform rows while every row has the list's height.
    void chooseRowHeightMode();

    QuoteListModel* m_model = nullptr;
    QuoteListDelegate* m_delegate = nullptr;
    QMenu* m_columnMenu = nullptr;
    std::array<QAction*, QuoteColumn::Count> m_columnActions{};
    QToolButton* m_columnButton = nullptr;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    // Widths of the columns as last shown; a hidden header section reports 0.
    std::array<int, QuoteColumn::Count> m_widths{};
    QPoint m_lastHeaderRelease;
};
