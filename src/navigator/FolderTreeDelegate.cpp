/*
 * Paints navigator rows and runs their in-place name editor. textLook decides boldness and colours
 * from the index, the view's current row and the shared ViewState; initStyleOption puts them into
 * the style option, and paint draws the row from that option and then adds the count. When an edit
 * is committed, setModelData passes typed text to the model and afterwards calls the confirmation
 * handler. The ViewState is held by reference, so it must outlive the delegate.
 */
#include "FolderTreeDelegate.h"

#include "FolderTreeModel.h"
#include "session/ViewState.h"
#include "ui/FolderRowDrawing.h"
#include "ui/StoredLength.h"
#include "ui/Theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>

namespace
{
// Starting colours only: textLook passes both through Theme::readable together with the view's
// base colour before using them.
const QColor Navy(0, 0, 128);
const QColor Green(0, 128, 0);
} // namespace

QColor FolderTextColor(int tcolor, const QColor& none)
{
    return FolderRowDrawing::storedColor(tcolor, none);
}

FolderTreeDelegate::FolderTreeDelegate(const ViewState& view, QObject* parent)
    : QStyledItemDelegate(parent), m_view(view)
{
}

FolderTreeDelegate::TextLook FolderTreeDelegate::textLook(const QStyleOptionViewItem& option,
                                                          const QModelIndex& index) const
{
    TextLook look;
    const auto* model = qobject_cast<const FolderTreeModel*>(index.model());
    const FolderNode* node = model ? model->nodeOf(index) : nullptr;
    // The owner is matched by stored name, not by node, so each folder bearing that name turns
    // bold. Without the empty test, a nameless folder would be bold while no owner is set.
    look.bold = !m_view.FocusedQuoteOwner.isEmpty() &&
                index.data(FolderTreeModel::FolderNameRole).toString() == m_view.FocusedQuoteOwner;

    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const bool focused = view && view->currentIndex() == index;
    // The highlight-text colour only where the highlight is drawn under it.
    const bool treeHasFocus =
        (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_Selected);
    const QColor own = FolderTextColor(index.data(FolderTreeModel::TextColorRole).toInt(),
                                       option.palette.color(QPalette::Text));
    const QColor highlight = option.palette.color(QPalette::HighlightedText);
    // The order settles overlaps: the current row keeps its highlight or own colour even when it
    // is also the last drop folder, so green shows only on another row.
    if (focused && treeHasFocus)
        look.name = highlight;
    else if (focused)
        look.name = own;
    else if (node && node == m_view.LastDropFolder)
        look.name = Theme::readable(Green, option.palette.color(QPalette::Base));
    else
        look.name = own;
    look.count = focused && treeHasFocus
                     ? highlight
                     : Theme::readable(Navy, option.palette.color(QPalette::Base));
    return look;
}

void FolderTreeDelegate::initStyleOption(QStyleOptionViewItem* option,
                                         const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Must follow the base call, which fills the option, and precede the palette changes below,
    // because textLook reads its colours from that palette.
    const TextLook look = textLook(*option, index);
    option->font.setBold(look.bold);
    // Bold text is wider, so metrics left from the plain font would measure the name too short.
    option->fontMetrics = QFontMetrics(option->font);
    // A style takes one role or the other depending on selection; setting both gives the name the
    // same colour either way.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::HighlightedText})
        option->palette.setColor(QPalette::All, role, look.name);

    // The flag goes beside the folder icon.
    FolderRowDrawing::addFlag(option, index.data(FolderTreeModel::StateImageRole).toInt(),
                              index.data(FolderTreeModel::FlagImageRole).toInt());
}

void FolderTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The style draws background, icons and name first, so the count painted afterwards is not
    // covered by the selection.
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    // The caller's untouched option supplies the font here, so the count does not inherit the bold
    // face set in opt.
    FolderRowDrawing::drawAfterName(painter, opt, option.font,
                                    index.data(FolderTreeModel::QuoteCountTextRole).toString(),
                                    textLook(option, index).count);
}

QSize FolderTreeDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    // The base class calls initStyleOption on its own copy, so the bold font and the added flag
    // are already in this size; only the count is missing.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.rwidth() += FolderRowDrawing::widthAfterName(
        option, index.data(FolderTreeModel::QuoteCountTextRole).toString());
    return size;
}

QWidget* FolderTreeDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The limit is read from the type of the record's field, so it follows a change of that
    // field's capacity.
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        LimitStoredLength(edit, decltype(FolderRecord::Name)::Capacity);
    return editor;
}

void FolderTreeDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const
{
    const auto* folders = qobject_cast<const FolderTreeModel*>(model);
    // Looked up before the write, because an accepted rename may sort the tree and leave `index`
    // with an outdated row. The node itself keeps its address.
    FolderNode* node = folders ? folders->nodeOf(index) : nullptr;
    // Confirming the editor without typing is no rename, only a confirmation.
    auto* edit = qobject_cast<QLineEdit*>(editor);
    // An editor that is not a line edit cannot tell whether it was touched, so its value is always
    // passed on.
    if (edit ? edit->isModified() : true)
        QStyledItemDelegate::setModelData(editor, model, index);
    if (node && m_editConfirmed)
        m_editConfirmed(node);
}
