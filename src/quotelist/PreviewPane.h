#pragma once

#include "storage/Records.h"

#include <QColor>
#include <QString>

class QTextBrowser;
class QTextDocument;

// The preview of the focused quotation: its text in its own font and colour at
// the zoom, with every occurrence of the quick-search text highlighted.
namespace PreviewPane
{

inline constexpr int MinimumZoom = 20;
inline constexpr int MaximumZoom = 1000;
inline constexpr int ZoomStep = 20;
inline constexpr int NormalZoom = 100;

struct TextStyle {
    QString family = QStringLiteral("Verdana");
    int pointSize = 8;
    QColor color = Qt::black;
    bool bold = false, underline = false, strikeOut = false, italic = false;
};

// The style of the quotation's text at a zoom: its font (or Verdana 8 pt),
// its colour (`plain`, black unless the view's text colour is given, when it
// has none), scaled and never below 4 pt.
TextStyle StyleFor(const QuoteRecord* quote, int zoom, const QColor& plain = Qt::black);
int ZoomIn(int zoom);  // +20 up to 1000
int ZoomOut(int zoom); // -20 down to 20
QColor ColorOf(TColor color, const QColor& none);

// Fills the document: one paragraph per line of the text, matches of
// `searchText` (untrimmed; case folded the way the program searches) in blue
// on yellow. A null quotation leaves the document empty. A text without a
// colour of its own is drawn in `plain`, the view's text colour, so that it
// reads on a dark desktop too.
void Render(QTextDocument* document, const QuoteRecord* quote, int zoom,
            const QString& searchText, const QColor& plain = Qt::black);
// Number of highlighted ranges Render made (for the status and tests).
int HighlightCount(const QTextDocument* document);

// What "Copy quote text" puts on the clipboard for one row.
QString CopyLine(const QuoteRecord& quote, const QString& ownerText);

} // namespace PreviewPane
