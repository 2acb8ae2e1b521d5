/*
 * Turns a stored quotation into a formatted preview document, or into one line for copying. Render
 * drives the preview: it takes font, size and colour from StyleFor, cuts the stored bytes into
 * lines, then decodes and searches each line on its own, inserting the pieces in the normal or the
 * highlight format. HighlightCount depends on the property Render sets on highlighted text.
 * Nothing is kept between calls.
 */
#include "PreviewPane.h"

#include "storage/TextSearch.h"
#include "storage/StoredText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace PreviewPane
{

namespace
{
// Marks the highlighted ranges so they can be counted.
constexpr int kHighlightProperty = QTextFormat::UserProperty + 1;

QTextCharFormat formatOf(const TextStyle& s)
{
    QTextCharFormat f;
    f.setFontFamilies({s.family});
    f.setFontPointSize(s.pointSize);
    f.setForeground(s.color);
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontUnderline(s.underline);
    f.setFontStrikeOut(s.strikeOut);
    f.setFontItalic(s.italic);
    return f;
}

QList<QByteArray> linesOf(const QByteArray& text)
{
    QByteArray t = text;
    // Pairs go first: replacing a lone '\r' before them would turn each "\r\n" into two breaks and
    // add an empty paragraph.
    t.replace("\r\n", "\n");
    t.replace('\r', '\n');
    return t.split('\n');
}
} // namespace

QColor ColorOf(TColor color, const QColor& none)
{
    if (color == 0 || (quint32(color) & 0xFF000000u))
        return none; // no colour of its own, or a system colour the preview does not use
    // Red is in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TextStyle StyleFor(const QuoteRecord* quote, int zoom, const QColor& plain)
{
    TextStyle s;
    s.color = plain;
    if (quote) {
        if (!quote->FontName.isEmpty())
            s.family = quote->FontName.text();
        if (quote->FontSize > 0)
            s.pointSize = quote->FontSize;
        s.color = ColorOf(quote->TextColor, plain);
        s.bold = quote->Bold;
        s.underline = quote->Underline;
        s.strikeOut = quote->StrikeOut;
        s.italic = quote->Italic;
    }
    // The product is taken in 64 bits so that a large stored size cannot overflow. The division
    // rounds down: 11 pt at 120 gives 13, and 8 pt at 20 gives 1, raised to 4.
    s.pointSize = std::max(4, int(qint64(s.pointSize) * zoom / 100));
    return s;
}

int ZoomIn(int zoom)
{
    return zoom >= MaximumZoom ? zoom : zoom + ZoomStep;
}
int ZoomOut(int zoom)
{
    return zoom < MinimumZoom + 1 ? zoom : zoom - ZoomStep;
}

void Render(QTextDocument* document, const QuoteRecord* quote, int zoom,
            const QString& searchText, const QColor& plain)
{
    document->clear();
    if (!quote)
        return;
    const TextStyle style = StyleFor(quote, zoom, plain);
    const QTextCharFormat normal = formatOf(style);
    QTextCharFormat match = normal;
    match.setForeground(Qt::blue);
    match.setBackground(Qt::yellow);
    match.setProperty(kHighlightProperty, true);

    const FoldedSearch search(searchText);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    bool first = true;
    for (const QByteArray& storedLine : linesOf(quote->Text)) {
        if (!first)
            cursor.insertBlock();
        first = false;
        // An empty line has no characters to carry the font, so the block's own format gives it
        // its height.
        cursor.setBlockCharFormat(normal);
        const QString line = StoredText::decode(storedLine);
        qsizetype pos = 0;
        while (!search.isEmpty()) {
            const qsizetype found = search.indexIn(line, pos);
            if (found < 0)
                break;
            cursor.insertText(line.sliced(pos, found - pos), normal);
            cursor.insertText(line.sliced(found, search.length()), match);
            // Continues behind the match, so matches never overlap: "aa" is found once in "aaa".
            pos = found + search.length();
        }
        cursor.insertText(line.sliced(pos), normal);
    }
    cursor.endEditBlock();
}

int HighlightCount(const QTextDocument* document)
{
    int n = 0;
    // Counts text fragments, and neighbouring text of equal format forms one fragment, so matches
    // that touch count once.
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            n += it.fragment().charFormat().boolProperty(kHighlightProperty);
    return n;
}

QString CopyLine(const QuoteRecord& quote, const QString& ownerText)
{
    return QLatin1Char('"') + StoredText::decode(quote.Text) + QStringLiteral("\" - ") + ownerText +
           QStringLiteral("\r\n");
}

} // namespace PreviewPane
