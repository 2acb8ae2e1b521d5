/*
 * Supplies the pictures, colours and trailing text of a folder row. Node fields are first reduced
 * to image numbers within range, and those numbers then select the icon resources. addFlag changes
 * the option before the style draws the row, while drawAfterName needs the option the row was
 * drawn with to work out where the name ended.
 */
#include "FolderRowDrawing.h"

#include "storage/FolderTree.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace FolderRowDrawing
{
namespace
{
constexpr int IconGap = 2;

const QStyle* styleOf(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

// Folder icon and flag side by side, drawn once per size.
QPixmap iconWithFlag(int folder, int flag, const QSize& size)
{
    // The pixmap cache is shared by the whole application, so the key has its own prefix besides
    // the numbers and the size.
    const QString key = QStringLiteral("folder-with-flag/%1/%2/%3x%4")
                            .arg(folder)
                            .arg(flag)
                            .arg(size.width())
                            .arg(size.height());
    QPixmap pix;
    if (QPixmapCache::find(key, &pix))
        return pix;
    pix = QPixmap(size.width() * 2 + IconGap, size.height());
    // A new pixmap has undefined contents, so it is cleared first. For 16x16 icons it is 34x16,
    // with the flag starting at x = 18.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    folderIcon(folder).paint(&p, QRect(QPoint(0, 0), size));
    flagIcon(flag).paint(&p, QRect(QPoint(size.width() + IconGap, 0), size));
    p.end();
    QPixmapCache::insert(key, pix);
    return pix;
}
} // namespace

int folderImage(const FolderNode* node)
{
    // A top-level folder with a non-zero id is an ordinary folder and keeps its own icon.
    if (!node || (!node->parent() && node->data().FolderId == 0))
        return 0;
    const int icon = node->data().IconIndex;
    return icon >= 1 && icon <= FolderImageCount ? icon : 1;
}

int flagImage(const FolderNode* node)
{
    const int flag = node ? node->data().FlagMarker : 0;
    return flag >= 1 && flag <= FlagImageCount ? flag : 0;
}

QIcon folderIcon(int image)
{
    // Numbers are padded to two digits, so image 7 loads folder-07.svg.
    return QIcon(
        QStringLiteral(":/share/icons/folders/folder-%1.svg").arg(image, 2, 10, QLatin1Char('0')));
}

QIcon flagIcon(int image)
{
    return QIcon(
        QStringLiteral(":/share/icons/flags/flag-%1.svg").arg(image, 2, 10, QLatin1Char('0')));
}

QColor storedColor(int tcolor, const QColor& none)
{
    if (tcolor == 0 || tcolor < 0) // negative: a system-colour constant
        return none;
    // Red sits in the lowest byte: 0x000080FF gives red 255, green 128, blue 0.
    return QColor(tcolor & 0xFF, (tcolor >> 8) & 0xFF, (tcolor >> 16) & 0xFF);
}

void addFlag(QStyleOptionViewItem* option, int folder, int flag)
{
    if (flag <= 0)
        return;
    QSize size = option->decorationSize;
    if (size.isEmpty()) {
        const int side =
            styleOf(*option)->pixelMetric(QStyle::PM_SmallIconSize, nullptr, option->widget);
        size = QSize(side, side);
    }
    option->icon = QIcon(iconWithFlag(folder, flag, size));
    // The style lays the row out by this size, so it must widen with the picture to leave room for
    // the flag.
    option->decorationSize = QSize(size.width() * 2 + IconGap, size.height());
}

void drawAfterName(QPainter* painter, const QStyleOptionViewItem& option, const QFont& baseFont,
                   const QString& text, const QColor& color)
{
    if (text.isEmpty())
        return;
    const QStyle* style = styleOf(option);
    const QRect textRect =
        style->subElementRect(QStyle::SE_ItemViewItemText, &option, option.widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    // The name is measured in the item's own font, which may differ from the view's, for instance
    // when it is bold.
    const int nameWidth = QFontMetrics(option.font).horizontalAdvance(option.text);
    const QRect rect = textRect.adjusted(
        margin + nameWidth + QFontMetrics(baseFont).horizontalAdvance(QLatin1Char(' ')), 0, 0, 0);
    if (rect.width() <= 0)
        return;
    painter->save();
    painter->setFont(baseFont);
    painter->setPen(color);
    painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter->restore();
}

int widthAfterName(const QStyleOptionViewItem& option, const QString& text)
{
    return text.isEmpty() ? 0 : option.fontMetrics.horizontalAdvance(QLatin1Char(' ') + text);
}

} // namespace FolderRowDrawing
