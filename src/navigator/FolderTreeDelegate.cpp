#include "FolderTreeDelegate.h"

#include "FolderTreeModel.h"
#include "app/core/ViewState.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>

namespace
{
const QColor Navy(0, 0, 128);
const QColor Green(0, 128, 0);
constexpr int IconGap = 2;

int textMargin(const QStyleOptionViewItem& option)
{
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
}
} // namespace

QColor FolderTextColor(int tcolor, const QColor& none)
{
    if (tcolor == 0 || tcolor < 0) // negative: a system-colour constant
        return none;
    return QColor(tcolor & 0xFF, (tcolor >> 8) & 0xFF, (tcolor >> 16) & 0xFF);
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
    if (focused && treeHasFocus)
        look.name = highlight;
    else if (focused)
        look.name = own;
    else if (node && node == m_view.LastDropFolder)
        look.name = Green;
    else
        look.name = own;
    look.count = focused && treeHasFocus ? highlight : Navy;
    return look;
}

QPixmap FolderTreeDelegate::icons(int folderImage, int flagImage, const QSize& size) const
{
    const QString key = QStringLiteral("%1/%2/%3x%4")
                            .arg(folderImage)
                            .arg(flagImage)
                            .arg(size.width())
                            .arg(size.height());
    auto it = m_iconCache.constFind(key);
    if (it != m_iconCache.cend())
        return *it;
    QPixmap pix(size.width() * 2 + IconGap, size.height());
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    FolderTreeModel::folderIcon(folderImage).paint(&p, QRect(QPoint(0, 0), size));
    FolderTreeModel::flagIcon(flagImage).paint(&p, QRect(QPoint(size.width() + IconGap, 0), size));
    p.end();
    m_iconCache.insert(key, pix);
    return pix;
}

void FolderTreeDelegate::initStyleOption(QStyleOptionViewItem* option,
                                         const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const TextLook look = textLook(*option, index);
    option->font.setBold(look.bold);
    option->fontMetrics = QFontMetrics(option->font);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::HighlightedText})
        option->palette.setColor(QPalette::All, role, look.name);

    // The flag goes beside the folder icon.
    const int flag = index.data(FolderTreeModel::FlagImageRole).toInt();
    if (flag > 0) {
        QSize size = option->decorationSize;
        if (size.isEmpty()) {
            const QStyle* style = option->widget ? option->widget->style() : QApplication::style();
            const int side = style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, option->widget);
            size = QSize(side, side);
        }
        option->icon =
            QIcon(icons(index.data(FolderTreeModel::StateImageRole).toInt(), flag, size));
        option->decorationSize = QSize(size.width() * 2 + IconGap, size.height());
    }
}

void FolderTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QString count = index.data(FolderTreeModel::QuoteCountTextRole).toString();
    if (count.isEmpty())
        return;
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    const int margin = textMargin(opt);
    const int nameWidth = QFontMetrics(opt.font).horizontalAdvance(opt.text);
    QRect countRect = textRect.adjusted(
        margin + nameWidth + option.fontMetrics.horizontalAdvance(QLatin1Char(' ')), 0, 0, 0);
    if (countRect.width() <= 0)
        return;
    painter->save();
    painter->setFont(option.font);
    painter->setPen(textLook(option, index).count);
    painter->drawText(countRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, count);
    painter->restore();
}

QSize FolderTreeDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QString count = index.data(FolderTreeModel::QuoteCountTextRole).toString();
    if (!count.isEmpty())
        size.rwidth() += option.fontMetrics.horizontalAdvance(QLatin1Char(' ') + count);
    return size;
}

void FolderTreeDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const
{
    const auto* folders = qobject_cast<const FolderTreeModel*>(model);
    FolderNode* node = folders ? folders->nodeOf(index) : nullptr;
    // Confirming the editor without typing is no rename, only a confirmation.
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (edit ? edit->isModified() : true)
        QStyledItemDelegate::setModelData(editor, model, index);
    if (node && m_editConfirmed)
        m_editConfirmed(node);
}
