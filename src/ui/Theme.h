#pragma once

#include <QColor>
#include <QPalette>
#include <QScrollBar>
#include <QSplitter>

class QAbstractScrollArea;
class QAction;
class QHeaderView;
class QIcon;
class QWidget;

// The two colour themes of the program. Every colour a theme sets is
// declared here; widgets ask for them instead of naming colours of their own.
namespace Theme
{
enum Kind { Standard = 0, Blue = 1 };
// The theme setting's value until the user chooses a theme: the desktop's
// colour scheme decides (the standard theme on a dark desktop, else the blue).
inline constexpr int FollowDesktop = -1;
// The theme a setting's value stands for on the desktop of `system`.
Kind chosen(int setting, const QPalette& system);
// Whether the palette is a dark one (light text on dark windows).
bool isDark(const QPalette& palette);

struct Colours {
    QColor window; // the main window's colour, also the dialogs' background
    QColor text;   // the main window's font colour
    QColor panelHighlight;
    QColor panelShadow;
    QColor listBackground; // the quote list's and the author list's background
    QColor readOnlyField;  // a text box shown but not to be typed in
    QColor listText;       // text on listBackground
    QColor stripe;         // every second row of a striped grid
    QColor dimText;        // a row that no longer stands for anything
    // The quote list's rows: even (the first) and odd, and a selected row
    // while the list has not the keyboard focus.
    QColor evenRow, oddRow, unfocusedSelection;
    // Fixed row text colours (ratings, a quotation's own) are made readable
    // on the desktop's rows; the blue theme's rows are always light.
    bool adjustRowText = false;
    QColor topGradientFrom, topGradientTo;
    QColor bottomGradientFrom, bottomGradientTo;
    bool topGradientShown = false;
    bool rangeBars = false; // range bars beside the views instead of their own scroll bars
    bool paintedSplitters = false;
    bool fieldFrames = false; // text boxes of the dialogs keep their frames
    // List headers: flat buttons in the standard theme, XP-like in the blue.
    QColor headerFrom, headerTo, headerLine, headerHot, headerText;
};

// The blue theme's skin of menus and toolbars, by the skin's own colour names.
struct Skin {
    QColor face, popup, border, toolbar, checked, checkedOver, selBar, selBarBorder, selItem,
        selItemBorder, selPushed, selPushedBorder, separator, popupGradStart, popupGradEnd,
        menuText, highlightText, captionText, disabledText;
};
Skin skin(const QPalette& system);

// The colours of a theme; the standard theme takes them from `system`, the
// desktop's palette (a dark one included).
Colours colours(Kind kind, const QPalette& system);

// The theme the program shows now; the main window sets it.
Kind current();
void setCurrent(Kind kind);

// A palette for a window in the theme: the system palette in the standard
// theme, the blue colours over it in the blue theme.
QPalette palette(Kind kind, const QPalette& system);

// The style sheet of the menus, the menu bar and the toolbars of a window:
// the skin in the blue theme, nothing (the system look) in the standard one.
QString menuSheet(Kind kind, const QPalette& system);
// The style sheet of a list's header in the theme.
QString headerSheet(Kind kind, const QPalette& system);

// The images of toolbars and menus come from two sets: the first in the blue
// theme, the second ("_win", flatter, in the system's manner) in the standard
// one. `name` is a picture of the first set without its extension, such as
// "actions/save" or "flags/flag-03".
QString imagePath(Kind kind, const QString& name);
QIcon image(Kind kind, const QString& name);
// Gives `action` the picture `name` of the current theme's set and remembers
// the name, so that applyTo() can switch it to the other set.
void setActionImage(QAction* action, const QString& name);

// Marks a text box (line edit, combo box, frame) of a dialog whose frame the
// blue theme shows and the standard theme hides.
void markFieldFrame(QWidget* field);
// Marks a list header that follows the theme (flat or XP-like).
void markHeader(QHeaderView* header);

// Gives `window` the theme's specifics: the frames of its marked text boxes,
// its range bars (shown, or the views' own scroll bars), its marked headers
// and the images of its remembered actions. Widgets of other dialogs inside
// it are left for their own showing.
void applyTo(QWidget* window, Kind kind, const QPalette& system);
// Fills `bar` with a gradient running down it (or across it) through its
// palette, so that its children keep following the window's colours.
void setGradient(QWidget* bar, const QColor& from, const QColor& to, bool across = false);

// Sets a style sheet on `widget` (`own` first, then `sheet`). A style sheet
// fixes the palettes of the widgets under it when it is set and puts them
// back when it goes; restyle lets them go first, so that they follow the
// window's palette of now, also after the theme changed.
void restyle(QWidget* widget, const QString& sheet, const QString& own = {});
// Skins menu bars, menus and toolbars: menuSheet() over the sheet each had of its own.
void applySkin(const QList<QWidget*>& widgets, Kind kind, const QPalette& system);
// A dialog when it is shown: the theme's palette, then applyTo().
void applyToDialog(QWidget* dialog, Kind kind, const QPalette& system);
// The same with the current theme and the desktop's palette: every dialog of
// the program is dressed so just before it is shown (Ask::exec, messages,
// progress and the windows that stay open).
void dress(QWidget* dialog);

// `wanted` when it reads on `background`; otherwise the same hue made light
// enough (on a dark background) or dark enough to read. For the fixed colours
// of rows (navy counts, green folders) on a desktop's dark lists.
QColor readable(const QColor& wanted, const QColor& background);

// The page setup's font samples stand on this paper-like colour in both
// themes, in the font's own (printing) colour: TColor 15986411.
inline constexpr QRgb PrintSample = 0xEBEEF3;

// The splitter bars of the blue theme: a gradient with a frame and a square
// at each end; the ordinary look in the standard theme.
inline constexpr QRgb SplitterFrom = 0xD8E0F0, SplitterTo = 0xB0C0D8, SplitterLine = 0x687898;
} // namespace Theme

// A splitter whose bars paint themselves as the theme says.
class ThemedSplitter : public QSplitter
{
    Q_OBJECT
public:
    using QSplitter::QSplitter;

protected:
    QSplitterHandle* createHandle() override;
};

// The bar beside a view that stands for its vertical scroll bar in the blue
// theme: it follows the view's scrolling and scrolls the view when moved.
class RangeBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit RangeBar(QAbstractScrollArea* view, QWidget* parent = nullptr);
    // Shows the bar and hides the view's own scroll bar and frame, or the other way round.
    void setShownForTheme(bool shown);
    // A view framed by something around it keeps no frame of its own either way.
    void setTogglesFrame(bool toggles) { m_togglesFrame = toggles; }
    QAbstractScrollArea* view() const { return m_view; }

private:
    QAbstractScrollArea* m_view;
    bool m_togglesFrame = true;
};

// The view with its range bar beside it, in one widget for a layout; the bar
// is handed back through `bar` when the caller wants it.
QWidget* WithRangeBar(QAbstractScrollArea* view, RangeBar** bar, QWidget* parent);
