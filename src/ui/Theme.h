#pragma once

#include <QColor>
#include <QPalette>
#include <QScrollBar>
#include <QSplitter>

class QAbstractScrollArea;
class QWidget;

// The two colour themes of the program. Every colour a theme sets is
// declared here; widgets ask for them instead of naming colours of their own.
namespace Theme
{
enum Kind { Standard = 0, Blue = 1 };

struct Colours {
    QColor window; // the main window's colour, also the dialogs' background
    QColor text;   // the main window's font colour
    QColor panelHighlight;
    QColor panelShadow;
    QColor listBackground; // the quote list's and the author list's background
    QColor topGradientFrom, topGradientTo;
    QColor bottomGradientFrom, bottomGradientTo;
    bool topGradientShown = false;
    bool rangeBars = false; // range bars beside the views instead of their own scroll bars
    bool paintedSplitters = false;
    bool fieldFrames = false; // text boxes of the dialogs keep their frames
};

// The colours of a theme; the standard theme takes them from `system`, the
// desktop's palette (a dark one included).
Colours colours(Kind kind, const QPalette& system);

// The theme the program shows now; the main window sets it.
Kind current();
void setCurrent(Kind kind);

// A palette for a window in the theme: the system palette in the standard
// theme, the blue colours over it in the blue theme.
QPalette palette(Kind kind, const QPalette& system);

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

private:
    QAbstractScrollArea* m_view;
};

// The view with its range bar beside it, in one widget for a layout.
QWidget* WithRangeBar(QAbstractScrollArea* view, RangeBar** bar, QWidget* parent);
