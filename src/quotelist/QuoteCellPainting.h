#pragma once

#include "session/Settings.h"
#include "storage/Records.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>

class QFontMetrics;

// How the cells of the quote list are coloured, which fonts they use, where
// their text and images go and how long texts are shortened. The delegate
// only carries these out.
namespace QuoteCellPainting
{

inline constexpr int DefaultRowHeight = 22; // rows that draw nothing
inline constexpr int HeaderHeight = 19;
inline constexpr int ImageSize = 16;
inline constexpr int FavoriteImage = 20;
// The rows as the blue theme paints them (the standard theme takes the
// desktop's list colours, Theme::Colours).
inline const QColor EvenRowBackground{253, 253, 253}; // first row is row 0
inline const QColor OddRowBackground{240, 240, 240};
inline const QColor UnfocusedSelection{179, 175, 199};

// The text colours by rating, as the settings hold them.
struct RatingTextColours {
    bool enabled = false;                          // UseListRatingTextColor
    TColor fallback = clWindowText;                // ListRatingTextColorDef
    std::array<TColor, RatingColourBands> bands{}; // ListRatingTextColor00..09

    static RatingTextColours fromSettings(const PithbookSettings& s);
};

// The colour band of a rating: 1..9 -> 0, 10..19 -> 1 ... 80..89 -> 8,
// 90..100 -> 9; -1 (the fallback colour) for 0, -1 and anything above 100.
int RatingColourBand(int rating);
TColor RatingTextColor(const RatingTextColours& colours, int rating);

// A TColor as a QColor: 0x00BBGGRR, or a system colour (high bit set) taken
// from the palette. 0 is black here; callers holding a record's "no colour"
// 0 check for it first.
QColor ToQColor(TColor color, const QPalette& palette);

struct CellColours {
    QColor text;
    QColor background;
};

// Colours of one cell of a valid row.
CellColours CellColoursFor(const QuoteRecord& quote, int row, int column, bool selected,
                           bool listFocused, const RatingTextColours& ratings,
                           const QPalette& palette);

// Verdana 8 pt, or the system's sans-serif face at 8 pt where Verdana is missing.
QFont ListFont();
// Tahoma 8 pt for the header, with the same fallback.
QFont HeaderFont();
// The list font; for the Quotation column the quotation's own face, size and style.
QFont CellFont(const QuoteRecord& quote, int column);
// The height of "Ay" in the font plus 8.
int RowHeightFor(const QFont& font);
// A row's height comes from its Quotation cell's font.
// The height of a row in the list font.
int PlainRowHeight();
int RowHeight(const QuoteRecord& quote);

// The longest beginning of `text` that, followed by "...", is narrower than
// `width`, with "..."; the text itself when it fits in `width`; empty when not
// even "..." fits.
QString ShortenText(const QString& text, const QFontMetrics& metrics, int width);

// Where a cell's content goes inside its rectangle.
struct CellLayout {
    QRect textRect;    // clip of the text: the cell less a pixel right and bottom
    QPoint textOrigin; // top-left of the text
    int textWidth = 0; // the width the text is shortened to
    int image = 0;     // image of the quotation-icon list to draw, 0 = none
    QRect imageRect;
};
CellLayout LayoutCell(const QuoteRecord& quote, int column, const QRect& cell);

// The image `index` (1..20) of the quotation-icon list; null outside.
QIcon HotIcon(int index);

} // namespace QuoteCellPainting
