#include "QuoteListView.h"
#include "ui/DragData.h"

#include "session/Settings.h"

#include <QAction>
#include <QCoreApplication>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <numeric>

using namespace QuoteCellPainting;

// ---- QuoteListDelegate -----------------------------------------------------------

QuoteListDelegate::QuoteListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

const QIcon& QuoteListDelegate::hotIcon(int image) const
{
    QIcon& icon = m_icons[std::size_t(std::clamp(image, 0, 20))];
    if (icon.isNull())
        icon = HotIcon(image);
    return icon;
}

void QuoteListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    const auto* model = qobject_cast<const QuoteListModel*>(index.model());
    const QuoteRecord* quote = model ? model->quote(index.row()) : nullptr;
    if (!quote)
        return; // a row pointing nowhere draws nothing, not even its background
    const int row = index.row();
    const int column = index.column();
    const bool selected = option.state & QStyle::State_Selected;
    const bool listFocused =
        option.widget ? option.widget->hasFocus() : bool(option.state & QStyle::State_HasFocus);
    const CellColours colours =
        CellColoursFor(*quote, row, column, selected, listFocused, m_ratings, option.palette);

    painter->save();
    painter->fillRect(option.rect, colours.background);
    const CellLayout layout = LayoutCell(*quote, column, option.rect);
    if (layout.image)
        hotIcon(layout.image).paint(painter, layout.imageRect);
    if (column != QuoteColumn::Icon) {
        const QString text = QuoteCellText(*quote, model->rowData(row), row, column);
        if (!text.isEmpty()) {
            const QFont font = CellFont(*quote, column);
            const QString shown = ShortenText(text, QFontMetrics(font), layout.textWidth);
            if (!shown.isEmpty()) {
                painter->setFont(font);
                painter->setPen(colours.text);
                painter->setClipRect(layout.textRect, Qt::IntersectClip);
                painter->drawText(QRect(layout.textOrigin, layout.textRect.bottomRight()),
                                  Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
            }
        }
    }
    painter->restore();
}

QSize QuoteListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    // The view asks every cell of a row for its height; only the height
    // matters (column widths are the user's), so no text is measured here.
    const auto* model = qobject_cast<const QuoteListModel*>(index.model());
    const QuoteRecord* quote = model ? model->quote(index.row()) : nullptr;
    return QSize(option.rect.width(), quote ? RowHeight(*quote) : DefaultRowHeight);
}

// ---- QuoteListView ---------------------------------------------------------------

namespace
{

struct MenuEntry {
    const char* text;
    int column; // -1 separator
};

constexpr MenuEntry kColumnMenu[] = {
    {QT_TRANSLATE_NOOP("QuoteListView", "Icon"), QuoteColumn::Icon},
    {QT_TRANSLATE_NOOP("QuoteListView", "Rating"), QuoteColumn::Rating},
    {QT_TRANSLATE_NOOP("QuoteListView", "Date of Quote"), QuoteColumn::Date},
    {QT_TRANSLATE_NOOP("QuoteListView", "Quotation"), QuoteColumn::Quotation},
    {QT_TRANSLATE_NOOP("QuoteListView", "Name of Author"), QuoteColumn::Owner},
    {nullptr, -1},
    {QT_TRANSLATE_NOOP("QuoteListView", "Source of Quote"), QuoteColumn::Source},
    {QT_TRANSLATE_NOOP("QuoteListView", "Edition"), QuoteColumn::Edition},
    {QT_TRANSLATE_NOOP("QuoteListView", "Page Number"), QuoteColumn::PageNumber},
    {QT_TRANSLATE_NOOP("QuoteListView", "Language"), QuoteColumn::Language},
    {nullptr, -1},
    {QT_TRANSLATE_NOOP("QuoteListView", "Publishers name"), QuoteColumn::Publisher},
    {QT_TRANSLATE_NOOP("QuoteListView", "City/Location"), QuoteColumn::City},
    {QT_TRANSLATE_NOOP("QuoteListView", "Copyright Date"), QuoteColumn::CopyrightDate},
    {nullptr, -1},
};

} // namespace

QuoteListView::QuoteListView(QWidget* parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("vdt"));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // Rows take the height of their quotation's font; while every row has the
    // list's font the view is told so, which keeps long lists instant.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setFont(ListFont());
    m_delegate = new QuoteListDelegate(this);
    setItemDelegate(m_delegate);

    QHeaderView* h = header();
    h->setFont(HeaderFont());
    h->setFixedHeight(HeaderHeight);
    h->setSectionsMovable(true);
    h->setSectionsClickable(true);
    h->setSortIndicatorShown(true);
    h->setSortIndicator(-1, Qt::AscendingOrder);
    h->setStretchLastSection(false);
    h->setMinimumSectionSize(5);
    h->setContextMenuPolicy(Qt::CustomContextMenu);
    h->viewport()->installEventFilter(this);
    connect(h, &QHeaderView::sectionClicked, this, &QuoteListView::headerClicked);
    connect(h, &QHeaderView::sectionResized, this, &QuoteListView::sectionResized);
    connect(h, &QHeaderView::customContextMenuRequested, this, [this](const QPoint& pos) {
        m_columnMenu->popup(header()->viewport()->mapToGlobal(pos));
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            Q_EMIT rowDoubleClicked(index.row());
    });

    buildColumnMenu();
    m_columnButton = new QToolButton(this);
    m_columnButton->setObjectName(QStringLiteral("ColButton"));
    m_columnButton->setFixedSize(15, 16);
    m_columnButton->setIcon(QIcon(QStringLiteral(":/share/icons/ui/column-button.svg")));
    m_columnButton->setIconSize(QSize(11, 11));
    m_columnButton->setToolTip(
        QCoreApplication::translate("QuoteListView", "Show or hide selective columns"));
    m_columnButton->setFocusPolicy(Qt::NoFocus);
    m_columnButton->setAutoRaise(true);
    connect(m_columnButton, &QToolButton::clicked, this,
            [this] { m_columnMenu->popup(m_columnButton->mapToGlobal(QPoint(0, 0))); });
    placeColumnButton();
}

void QuoteListView::setModel(QAbstractItemModel* model)
{
    QTreeView::setModel(model);
    m_model = qobject_cast<QuoteListModel*>(model);
    // The quotation takes the width the other columns leave.
    if (model && model->columnCount() > QuoteColumn::Quotation)
        header()->setSectionResizeMode(QuoteColumn::Quotation, QHeaderView::Stretch);
    if (selectionModel())
        connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) {
                    Q_EMIT focusedRowChanged(current.isValid() ? current.row() : -1);
                });
    if (m_model) {
        // More rows may need a wider "Num" column for their numbers.
        connect(m_model, &QAbstractItemModel::modelReset, this, &QuoteListView::fitNumberColumn);
        connect(m_model, &QAbstractItemModel::rowsInserted, this, &QuoteListView::fitNumberColumn);
        // Sorting keeps the rows, so their heights; these change them.
        connect(m_model, &QAbstractItemModel::modelReset, this,
                &QuoteListView::chooseRowHeightMode);
        connect(m_model, &QAbstractItemModel::rowsInserted, this,
                &QuoteListView::chooseRowHeightMode);
        connect(m_model, &QAbstractItemModel::rowsRemoved, this,
                &QuoteListView::chooseRowHeightMode);
        connect(m_model, &QAbstractItemModel::layoutChanged, this,
                &QuoteListView::chooseRowHeightMode);
        connect(m_model, &QAbstractItemModel::dataChanged, this,
                &QuoteListView::chooseRowHeightMode);
    }
    applyDefaultLayout();
}

void QuoteListView::chooseRowHeightMode()
{
    // Rows of one height let the view place any row at once; rows of other
    // fonts need every height measured, which is slow on long lists.
    bool uniform = true;
    const int plain = PlainRowHeight();
    for (int row = 0, n = m_model ? m_model->rowCount() : 0; row < n && uniform; ++row)
        if (const QuoteRecord* q = m_model->quote(row))
            uniform = RowHeight(*q) == plain;
    if (uniform != uniformRowHeights())
        setUniformRowHeights(uniform);
}

int QuoteListView::neededWidth(int column) const
{
    // The header caption with its picture and the sort arrow beside it, as
    // the style lays a section out.
    QHeaderView* h = header();
    const int section = model() ? h->sectionSizeHint(column) : 0;
    if (column != QuoteColumn::Num && column != QuoteColumn::Rating)
        return section;
    QStyleOptionHeader opt;
    opt.initFrom(h);
    opt.state |= QStyle::State_Horizontal;
    opt.orientation = Qt::Horizontal;
    opt.section = column;
    opt.text = model() ? model()->headerData(column, Qt::Horizontal).toString()
                       : QCoreApplication::translate("QuoteColumn",
                                                     QuoteColumn::definition(column).caption);
    opt.sortIndicator =
        column == QuoteColumn::Rating ? QStyleOptionHeader::SortDown : QStyleOptionHeader::None;
    constexpr int probe = 400;
    opt.rect = QRect(0, 0, probe, HeaderHeight);
    const int labelOverhead =
        probe - h->style()->subElementRect(QStyle::SE_HeaderLabel, &opt, h).width();
    const int caption = h->fontMetrics().horizontalAdvance(opt.text) + labelOverhead;

    // The widest text of the cells, which are shortened to the cell less
    // three pixels, with two more to keep it off the next column.
    const QFontMetrics cells(ListFont());
    int text = 0;
    if (column == QuoteColumn::Num) {
        int digitWidth = 0;
        for (char d = '0'; d <= '9'; ++d)
            digitWidth = std::max(digitWidth, cells.horizontalAdvance(QLatin1Char(d)));
        const int rows = model() ? model()->rowCount() : 0;
        text = digitWidth * int(QString::number(std::max(rows, 1)).size());
    } else {
        text = cells.horizontalAdvance(QStringLiteral("100 %"));
    }
    return std::max({section, caption, text + 5});
}

int QuoteListView::allowedWidth(int column, int width) const
{
    // The designed limits, but never so narrow that the caption or the
    // numbers of "Num" and "Rtg %" are cut.
    const QuoteColumn::Definition& d = QuoteColumn::definition(column);
    const int needed = neededWidth(column);
    width = std::max({width, 5, d.minWidth, needed});
    if (d.maxWidth > 0)
        width = std::min(width, std::max(d.maxWidth, needed));
    return width;
}

void QuoteListView::fitNumberColumn()
{
    const int c = QuoteColumn::Num;
    const int width = isColumnHidden(c) ? m_widths[std::size_t(c)] : header()->sectionSize(c);
    if (const int allowed = allowedWidth(c, width); allowed != width) {
        m_widths[std::size_t(c)] = allowed;
        if (!isColumnHidden(c))
            header()->resizeSection(c, allowed);
    }
}

void QuoteListView::applyDefaultLayout()
{
    if (!model())
        return;
    for (int c = 0; c < QuoteColumn::Count; ++c) {
        const QuoteColumn::Definition& d = QuoteColumn::definition(c);
        setColumnHidden(c, false);
        const int width = allowedWidth(c, d.width);
        header()->resizeSection(c, width);
        m_widths[std::size_t(c)] = width;
        setColumnHidden(c, !d.shownAtFirst);
    }
    updateSortIndicator();
    syncColumnChecks();
}

std::vector<int> QuoteListView::selectedRows() const
{
    std::vector<int> rows;
    if (!selectionModel() || !model())
        return rows;
    std::vector<char> selected(std::size_t(model()->rowCount()), 0);
    for (const QItemSelectionRange& range : selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            if (r >= 0 && std::size_t(r) < selected.size())
                selected[std::size_t(r)] = 1;
    for (std::size_t r = 0; r < selected.size(); ++r)
        if (selected[r])
            rows.push_back(int(r));
    return rows;
}

int QuoteListView::focusedRow() const
{
    const QModelIndex current = selectionModel() ? selectionModel()->currentIndex() : QModelIndex();
    return current.isValid() ? current.row() : -1;
}

void QuoteListView::focusRow(int row, ScrollHint hint)
{
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    const QModelIndex index = model()->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    scrollTo(index, hint);
}

void QuoteListView::dropDeadRows()
{
    if (!m_model)
        return;
    std::vector<int> gone;
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (const QuoteRecord* q = m_model->quote(r); q && !q->isLive())
            gone.push_back(r);
    if (gone.empty())
        return;
    m_model->removeRowsAt(gone);
    if (m_model->rowCount() > 0 && focusedRow() < 0)
        focusRow(0);
}

std::vector<int> QuoteListView::removeSelectedRows()
{
    std::vector<int> removed;
    if (!m_model)
        return removed;
    const std::vector<int> rows = selectedRows();
    if (rows.empty())
        return removed;
    const int target = NodeToFocusAfterRemoval(rows, m_model->rowCount());
    for (int r : rows)
        removed.push_back(m_model->quoteIndex(r));
    // The target's number once the rows above it are gone.
    const int shift =
        int(std::count_if(rows.begin(), rows.end(), [&](int r) { return r < target; }));
    m_model->removeRowsAt(rows);
    if (target >= 0) {
        selectionModel()->clearSelection();
        focusRow(target - shift);
    }
    return removed;
}

void QuoteListView::setSortState(int column, Qt::SortOrder order)
{
    m_sortColumn = (column >= 0 && column < QuoteColumn::Count) ? column : -1;
    m_sortOrder = order;
    updateSortIndicator();
}

void QuoteListView::sortList()
{
    if (m_model && m_sortColumn >= 0)
        m_model->sortRows(m_sortColumn, m_sortOrder);
}

void QuoteListView::updateSortIndicator()
{
    header()->setSortIndicator(m_sortColumn, m_sortOrder);
}

void QuoteListView::headerClicked(int column)
{
    if (column == QuoteColumn::Icon) {
        updateSortIndicator();
        Q_EMIT iconHeaderClicked(m_lastHeaderRelease - QPoint(20, 20));
        return;
    }
    if (column >= QuoteColumn::Rating && column <= QuoteColumn::Owner) {
        if (column == m_sortColumn)
            m_sortOrder =
                m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        m_sortColumn = column;
        updateSortIndicator();
        sortList();
        return;
    }
    // "Num": nothing, but the header flips its indicator on any click.
    updateSortIndicator();
}

void QuoteListView::sectionResized(int column, int, int newSize)
{
    // The quotation's width follows the list's: its stored width stays.
    if (newSize <= 0 || column < 0 || column >= QuoteColumn::Count || isColumnHidden(column) ||
        column == QuoteColumn::Quotation)
        return;
    const int allowed = allowedWidth(column, newSize);
    m_widths[std::size_t(column)] = allowed;
    if (allowed != newSize)
        header()->resizeSection(column, allowed);
    keepQuotationReadable();
}

void QuoteListView::setColumnShown(int column, bool shown)
{
    if (column < 0 || column >= QuoteColumn::Count)
        return;
    setColumnHidden(column, !shown);
    keepQuotationReadable();
    syncColumnChecks();
}

QAction* QuoteListView::columnAction(int column) const
{
    return (column >= 0 && column < QuoteColumn::Count) ? m_columnActions[std::size_t(column)]
                                                        : nullptr;
}

void QuoteListView::buildColumnMenu()
{
    m_columnMenu = new QMenu(this);
    m_columnMenu->setObjectName(QStringLiteral("ColumnMenu"));
    for (const MenuEntry& e : kColumnMenu) {
        if (!e.text) {
            m_columnMenu->addSeparator();
            continue;
        }
        QAction* a = m_columnMenu->addAction(QCoreApplication::translate("QuoteListView", e.text));
        a->setCheckable(true);
        const int column = e.column;
        connect(a, &QAction::triggered, this,
                [this, column](bool checked) { columnEntryTriggered(column, checked); });
        m_columnActions[std::size_t(column)] = a;
    }
    // The text column cannot be hidden from the menu.
    m_columnActions[QuoteColumn::Quotation]->setVisible(false);
    m_columnMenu->addAction(QCoreApplication::translate("QuoteListView", "Cancel"));
}

void QuoteListView::columnEntryTriggered(int column, bool checked)
{
    // The action has flipped its own check mark already.
    setColumnHidden(column, !checked);
    syncColumnChecks();
}

void QuoteListView::syncColumnChecks()
{
    for (int c = 0; c < QuoteColumn::Count; ++c)
        if (QAction* a = m_columnActions[std::size_t(c)])
            a->setChecked(!isColumnHidden(c));
}

void QuoteListView::applySettings(const PithbookSettings& s)
{
    m_delegate->setRatingColours(RatingTextColours::fromSettings(s));
    m_sortOrder = s.qvdtHeaderSortDirection == 1 ? Qt::DescendingOrder : Qt::AscendingOrder;
    setSortState(s.qvdtHeaderSortColumn, m_sortOrder);
    if (!model())
        return;
    QHeaderView* h = header();
    // Sized while shown, so that a hidden column gets its width back when shown.
    for (int c = 0; c < QuoteColumn::Count; ++c)
        setColumnHidden(c, false);
    for (int c = 0; c < QuoteColumn::Count; ++c) {
        const int width = allowedWidth(c, s.qvdtColWid[std::size_t(c)]);
        m_widths[std::size_t(c)] = width;
        h->resizeSection(c, width);
    }
    // Place the columns in the order of their stored positions; a damaged
    // set of positions still gives every column one place.
    std::array<int, QuoteColumn::Count> order{};
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return s.qvdtColPos[std::size_t(a)] < s.qvdtColPos[std::size_t(b)];
    });
    for (int place = 0; place < QuoteColumn::Count; ++place)
        h->moveSection(h->visualIndex(order[std::size_t(place)]), place);
    for (int c = 0; c < QuoteColumn::Count; ++c) {
        // A hidden text column could never be shown again from the menu.
        const bool shown = c == QuoteColumn::Quotation || s.qvdtColVis[std::size_t(c)];
        setColumnHidden(c, !shown);
    }
    syncColumnChecks();
    viewport()->update();
}

void QuoteListView::collectSettings(PithbookSettings& s) const
{
    for (int c = 0; c < QuoteColumn::Count; ++c) {
        const auto i = std::size_t(c);
        s.qvdtColWid[i] = isColumnHidden(c) || c == QuoteColumn::Quotation
                              ? m_widths[i]
                              : header()->sectionSize(c);
        s.qvdtColPos[i] = header()->visualIndex(c);
        s.qvdtColVis[i] = !isColumnHidden(c);
    }
    s.qvdtHeaderSortColumn = m_sortColumn;
    s.qvdtHeaderSortDirection = m_sortOrder == Qt::DescendingOrder ? 1 : 0;
}

void QuoteListView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void QuoteListView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        event->accept();
        if (!event->isAutoRepeat())
            Q_EMIT deleteKeyReleased();
        return;
    }
    QTreeView::keyReleaseEvent(event);
}

QRegion QuoteListView::visualRegionForSelection(const QItemSelection& selection) const
{
    // With rows of several heights the view finds where a row lies by
    // measuring every row between it and the rows shown: a selection that
    // reaches far (the row left by End) would measure the whole list. What
    // a selection change repaints is at most what is shown.
    if (uniformRowHeights() || selection.isEmpty())
        return QTreeView::visualRegionForSelection(selection);
    return QRegion(viewport()->rect());
}

void QuoteListView::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    keepQuotationReadable();
    placeColumnButton();
}

// The quotation takes the width the other columns leave, but never less than
// a readable width: a list too narrow for that (the small view) scrolls
// sideways instead of hiding the text.
void QuoteListView::keepQuotationReadable()
{
    constexpr int kReadable = 160;
    const int q = QuoteColumn::Quotation;
    if (!model() || model()->columnCount() <= q || isColumnHidden(q))
        return;
    int others = 0;
    for (int c = 0; c < header()->count(); ++c)
        if (c != q && !isColumnHidden(c))
            others += header()->sectionSize(c);
    const bool room = viewport()->width() - others >= kReadable;
    const QHeaderView::ResizeMode mode = room ? QHeaderView::Stretch : QHeaderView::Interactive;
    if (header()->sectionResizeMode(q) != mode)
        header()->setSectionResizeMode(q, mode);
    if (!room && header()->sectionSize(q) != kReadable)
        header()->resizeSection(q, kReadable);
}

void QuoteListView::updateGeometries()
{
    QTreeView::updateGeometries();
    placeColumnButton();
}

bool QuoteListView::eventFilter(QObject* watched, QEvent* event)
{
    // The header reports a click without its place; the icon menu needs it.
    if (watched == header()->viewport() && event->type() == QEvent::MouseButtonRelease)
        m_lastHeaderRelease = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    return QTreeView::eventFilter(watched, event);
}

void QuoteListView::placeColumnButton()
{
    if (!m_columnButton)
        return;
    m_columnButton->move(width() - frameWidth() - m_columnButton->width(),
                         frameWidth() + (HeaderHeight - m_columnButton->height()) / 2);
    // The scroll bar's container is raised when the scroll bar appears, after
    // this runs; the button goes on top once that has happened.
    QTimer::singleShot(0, m_columnButton, [button = m_columnButton] { button->raise(); });
}

void QuoteListView::startDrag(Qt::DropActions)
{
    // The rows stay in the program: the drop reads the selection.
    if (!selectionModel()->hasSelection())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(DragData::make(DragData::QuotationsMime));
    drag->exec(Qt::MoveAction);
}
