#include "QuoteCellPainting.h"

#include "QuoteListModel.h"
#include "ui/Theme.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>

#include <algorithm>

namespace QuoteCellPainting
{

RatingTextColours RatingTextColours::fromSettings(const PithbookSettings& s)
{
    RatingTextColours c;
    c.enabled = s.UseListRatingTextColor;
    c.fallback = s.ListRatingTextColorDef;
    for (std::size_t i = 0; i < c.bands.size(); ++i)
        c.bands[i] = s.ListRatingTextColor[i];
    return c;
}

int RatingColourBand(int rating)
{
    if (rating < 1 || rating > 100)
        return -1;
    return std::min(rating / 10, 9);
}

TColor RatingTextColor(const RatingTextColours& colours, int rating)
{
    const int band = RatingColourBand(rating);
    return band < 0 ? colours.fallback : colours.bands[std::size_t(band)];
}

QColor ToQColor(TColor color, const QPalette& palette)
{
    const auto value = quint32(color);
    if (!(value & 0x80000000u))
        return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
    // The Windows system colour indexes the stored values name.
    switch (value & 0xFF) {
    case 1: // desktop
        return palette.color(QPalette::Window);
    case 5: // window
        return palette.color(QPalette::Base);
    case 13: // highlight
        return palette.color(QPalette::Highlight);
    case 14: // highlight text
        return palette.color(QPalette::HighlightedText);
    case 0:  // scroll bar
    case 15: // button face
        return palette.color(QPalette::Button);
    case 16: // button shadow
        return palette.color(QPalette::Dark);
    case 17: // grey text
        return palette.color(QPalette::Disabled, QPalette::WindowText);
    case 18: // button text
        return palette.color(QPalette::ButtonText);
    case 20: // button highlight
        return palette.color(QPalette::Light);
    case 21: // 3D dark shadow
        return palette.color(QPalette::Shadow);
    case 22: // 3D light
        return palette.color(QPalette::Midlight);
    case 23: // tooltip text
        return palette.color(QPalette::ToolTipText);
    case 24: // tooltip background
        return palette.color(QPalette::ToolTipBase);
    case 26: // hot-tracked item
        return palette.color(QPalette::Link);
    default: // window text, menu text, caption text and the rest
        return palette.color(QPalette::WindowText);
    }
}

CellColours CellColoursFor(const QuoteRecord& quote, int row, int column, bool selected,
                           bool listFocused, const RatingTextColours& ratings,
                           const QPalette& palette)
{
    if (selected && listFocused)
        return {palette.color(QPalette::HighlightedText), palette.color(QPalette::Highlight)};
    // The rows' colours come from the theme: fixed light ones in the blue
    // theme, the desktop's list colours (a dark one too) in the standard one.
    const Theme::Colours rows = Theme::colours(Theme::current(), palette);
    const auto shown = [&rows](const QColor& text, const QColor& background) {
        return CellColours{rows.adjustRowText ? Theme::readable(text, background) : text,
                           background};
    };
    // The quotation's own colour shows in its text column only.
    const QColor plain = (column == QuoteColumn::Quotation && quote.TextColor != 0)
                             ? ToQColor(quote.TextColor, palette)
                             : palette.color(QPalette::WindowText);
    if (selected)
        return shown(plain, rows.unfocusedSelection);
    const QColor background = row % 2 == 0 ? rows.evenRow : rows.oddRow;
    // The rating colours are the program's (grey for the lowest band): read
    // easily on any row.
    if (ratings.enabled)
        return {Theme::readable(ToQColor(RatingTextColor(ratings, quote.Rating), palette),
                                background),
                background};
    return shown(plain, background);
}

namespace
{

QFont withFallback(const QString& family, int pointSize)
{
    QFont font;
    if (QFontDatabase::hasFamily(family))
        font.setFamily(family);
    else
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(pointSize);
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

} // namespace

QFont ListFont()
{
    static const QFont font = withFallback(QStringLiteral("Verdana"), 8);
    return font;
}

QFont HeaderFont()
{
    static const QFont font = withFallback(QStringLiteral("Tahoma"), 8);
    return font;
}

namespace
{
// Asking the font database is slow and the faces a list uses are few.
bool hasFamilyCached(const QString& family)
{
    static QHash<QString, bool> known;
    auto it = known.constFind(family);
    if (it == known.cend())
        it = known.insert(family, QFontDatabase::hasFamily(family));
    return *it;
}
} // namespace

QFont CellFont(const QuoteRecord& quote, int column)
{
    QFont font = ListFont();
    if (column != QuoteColumn::Quotation)
        return font;
    if (!quote.FontName.isEmpty()) {
        const QString family = quote.FontName.text();
        // A face this system lacks falls back to the list's own face.
        if (hasFamilyCached(family))
            font.setFamily(family);
    }
    if (quote.FontSize > 0)
        font.setPointSize(quote.FontSize);
    font.setBold(quote.Bold != 0);
    font.setUnderline(quote.Underline != 0);
    font.setStrikeOut(quote.StrikeOut != 0);
    font.setItalic(quote.Italic != 0);
    return font;
}

int RowHeightFor(const QFont& font)
{
    return QFontMetrics(font).height() + 8;
}

int PlainRowHeight()
{
    static const int plain = RowHeightFor(ListFont());
    return plain;
}

namespace
{

// What decides a row's height besides the list font, held without an
// allocation: the view asks for every cell of every row it lays out.
struct RowFont {
    decltype(QuoteRecord::FontName) name;
    int size;
    int style;

    friend bool operator==(const RowFont& a, const RowFont& b)
    {
        return a.size == b.size && a.style == b.style && a.name == b.name;
    }
    friend size_t qHash(const RowFont& f, size_t seed = 0)
    {
        return qHashMulti(seed, f.name.view(), f.size, f.style);
    }
};

} // namespace

int RowHeight(const QuoteRecord& quote)
{
    // Most rows use the list font; the others are measured once per font.
    if (quote.FontName.isEmpty() && quote.FontSize <= 0)
        return PlainRowHeight();
    static QHash<RowFont, int> measured;
    const RowFont key{quote.FontName, quote.FontSize,
                      (quote.Bold != 0) + 2 * (quote.Italic != 0) + 4 * (quote.Underline != 0) +
                          8 * (quote.StrikeOut != 0)};
    auto it = measured.constFind(key);
    if (it == measured.cend())
        it = measured.insert(key, RowHeightFor(CellFont(quote, QuoteColumn::Quotation)));
    return *it;
}

QString ShortenText(const QString& text, const QFontMetrics& metrics, int width)
{
    // A long quotation can hold thousands of characters of which a few dozen
    // show: measure growing beginnings instead of the whole text.
    const qsizetype average = std::max(1, metrics.averageCharWidth());
    qsizetype probe = std::max<qsizetype>(8, 2 * (width / average + 1));
    if (probe >= text.size()) {
        if (metrics.horizontalAdvance(text) <= width)
            return text;
    } else {
        while (probe < text.size() && metrics.horizontalAdvance(text.left(probe)) <= width)
            probe *= 2;
        if (probe >= text.size() && metrics.horizontalAdvance(text) <= width)
            return text;
    }
    const QString dots = QStringLiteral("...");
    if (metrics.horizontalAdvance(dots) >= width)
        return QString();
    // Binary search for the longest beginning that, with "...", is narrower.
    qsizetype lo = 0, hi = std::min(probe, text.size());
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (metrics.horizontalAdvance(text.left(mid) + dots) < width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return text.left(lo) + dots;
}

CellLayout LayoutCell(const QuoteRecord& quote, int column, const QRect& cell)
{
    CellLayout l;
    l.textRect = cell.adjusted(0, 0, -1, -1);
    l.textOrigin = l.textRect.topLeft() + QPoint(2, 2);
    l.textWidth = l.textRect.width() - 2;
    if (column == QuoteColumn::Icon && quote.IconIndex >= 1 && quote.IconIndex <= 20) {
        l.image = quote.IconIndex;
        l.imageRect = QRect(cell.left() + 2, cell.top() + 1, ImageSize, ImageSize);
    } else if (column == QuoteColumn::Quotation && quote.Favorite == 1) {
        l.image = FavoriteImage;
        l.imageRect = QRect(l.textRect.left() + 2, l.textRect.top() + 2, ImageSize, ImageSize);
        // The text moves right but keeps its width; its end is clipped.
        l.textOrigin.setX(l.textRect.left() + 18);
    }
    return l;
}

QIcon HotIcon(int index)
{
    if (index < 1 || index > 20)
        return QIcon();
    return QIcon(
        QStringLiteral(":/share/icons/hot/hot-%1.svg").arg(index, 2, 10, QLatin1Char('0')));
}

} // namespace QuoteCellPainting
