#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

class FolderNode;
class QPainter;
class QStyleOptionViewItem;

// How a folder row looks wherever folders are listed (the navigator, the
// folder chooser): its icon and flag images and the small text drawn after
// its name.
namespace FolderRowDrawing
{

inline constexpr int FolderImageCount = 79; // "Folder 1" .. "Folder 79"
inline constexpr int FlagImageCount = 40;   // "Flag 1" .. "Flag 40"

// The folder icon of a node: IconIndex 1..79, else 1; the root (a top-level
// node with id 0) always 0.
int folderImage(const FolderNode* node);
// The flag of a node: FlagMarker 1..40, else 0 (none).
int flagImage(const FolderNode* node);

QIcon folderIcon(int image);
QIcon flagIcon(int image);

// A stored colour (0x00BBGGRR) as a QColor; `none` for 0 and for the
// platform's system-colour constants, which have no meaning here.
QColor storedColor(int tcolor, const QColor& none);

// Puts the flag beside the folder icon in an option the style will draw
// (nothing changes when there is no flag).
void addFlag(QStyleOptionViewItem* option, int folderImage, int flagImage);

// Draws `text` in `color` just after the item's name; `option` is the one
// the item was drawn with, `baseFont` the view's font.
void drawAfterName(QPainter* painter, const QStyleOptionViewItem& option, const QFont& baseFont,
                   const QString& text, const QColor& color);
// The extra width drawAfterName needs for `text`.
int widthAfterName(const QStyleOptionViewItem& option, const QString& text);

} // namespace FolderRowDrawing
