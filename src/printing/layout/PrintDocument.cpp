/*
 * Builds one long rich text of quotations and draws it a page at a time on whatever device is
 * given. addQuotations appends paragraphs and a rule for each row, paginate breaks the text into
 * pages for a device, and drawPage paints one of them, so they have to be called in that order.
 * Positions are kept in points, and the scale factors set by the last paginate turn them into
 * device units. A content version tells paginate whether an earlier layout still holds. The free
 * functions prepare rows, texts and page orders without touching a document.
 */
#include "PrintDocument.h"

#include "session/DateField.h"
#include "storage/Database.h"
#include "storage/StoredText.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextObjectInterface>

#include <algorithm>

namespace
{
constexpr int kOwnerTextLimit = 80;
// Links the character format set in addQuotations to the handler registered in the constructor;
// both must use the same number.
constexpr int kRuleFormat = QTextFormat::UserObject + 1;
// The header's gap above the print area and the footer's below it, in points.
constexpr qreal kHeaderGapPt = 10;
constexpr qreal kFooterGapPt = 2;

// The document is laid out in points and drawn scaled to the device: text
// layout keeps its positions in 26.6 fixed point, which at printer resolution
// would overflow after some 2,400 pages.
constexpr int kLayoutDpi = 72;

QImage layoutDevice()
{
    QImage image(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(kLayoutDpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}
} // namespace

// The line after each quotation: one screen pixel thick (1/96 inch, the
// layout being in points) on every device, so it neither vanishes on a fine
// printer nor swells on screen.
class RuleLineObject : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    qreal width = 100;
    QColor color;

    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat&) override
    {
        // Nine pixels of 0.75 points make the object 6.75 points high; the bar drawn in its middle
        // leaves 3 points free above and below.
        return QSizeF(width, 9 * kPixel);
    }
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat&) override
    {
        const qreal px = kPixel;
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(color);
        painter->drawRect(QRectF(rect.left(), rect.center().y() - px / 2, rect.width(), px));
        painter->restore();
    }

private:
    static constexpr qreal kPixel = kLayoutDpi / 96.0;
};

// The owner text is the other side of the list: for an author's quotations the name of the first
// folder, for a folder's quotations the author. It stays empty when that folder or author is not
// found.
std::vector<PrintRow> PrintRowsFor(const Database& db, std::int32_t id, bool byAuthor)
{
    std::vector<PrintRow> rows;
    if (id < 0)
        return rows;
    const std::vector<int>& taken = byAuthor ? db.QuotesByAuthor(id) : db.QuotesInFolder(id);
    rows.reserve(taken.size());
    for (const int i : taken) {
        const QuoteRecord& q = db.quotes[std::size_t(i)];
        QString owner;
        if (byAuthor) {
            if (q.FolderIds[0] > 0 && db.FindFolderNode(q.FolderIds[0]))
                owner = StoredText::decode(db.FindFolderName(q.FolderIds[0]));
        } else if (const int a = db.FindAuthorById(q.AuthorId); a >= 0) {
            owner = db.authors[a].displayName();
        }
        owner.truncate(kOwnerTextLimit);
        rows.push_back({i, owner});
    }
    return rows;
}

// A date of 0 counts as not set. With both missing the text is empty, which makes
// QuotationParagraphs leave the paragraph out.
QString AuthorDatesText(TDateTime birth, TDateTime death)
{
    if (birth == 0 && death == 0)
        return {};
    const QString b = birth != 0 ? DateField::text(birth) : QString();
    const QString d = death != 0 ? DateField::text(death) : QString();
    if (d.isEmpty())
        return QStringLiteral("(%1 \u2013)").arg(b);
    if (b.isEmpty())
        return QStringLiteral("(\u2013 %1)").arg(d);
    return QStringLiteral("(%1 \u2013 %2)").arg(b, d);
}

QStringList QuotationParagraphs(const QuoteRecord& q, const QString& ownerText,
                                const QString& authorDates, const PrintDetails& details)
{
    QStringList out;
    // Line ends are made uniform first, or a carriage return would stay in the text before each
    // separator.
    QByteArray text = q.Text;
    text.replace("\r\n", "\n");
    // The lines of a quotation stay one paragraph.
    out << StoredText::decode(text).replace(QLatin1Char('\n'), QChar::LineSeparator);
    // An empty owner still takes a paragraph here, unlike the dates below.
    if (details.authorName)
        out << ownerText;
    if (details.authorDates && !authorDates.isEmpty())
        out << authorDates;
    // The sign picks the era, so -44 prints as "Year of Quote:44BC". The year is widened before it
    // is negated because the smallest 32-bit number has no positive counterpart.
    if (details.quoteYear && q.QuoteYear != 0)
        out << QStringLiteral("Year of Quote:%1%2")
                   .arg(q.QuoteYear < 0 ? -qint64(q.QuoteYear) : qint64(q.QuoteYear))
                   .arg(q.QuoteYear < 0 ? QLatin1String("BC") : QLatin1String("AD"));
    if (details.rating && q.Rating > 0)
        out << QStringLiteral("Rating:%1 %").arg(q.Rating);
    if (details.source)
        out << QStringLiteral("Source:") + q.Source.text();
    return out;
}

// Pages 1 to 2 in two copies give 1 2 1 2 when collated and 1 1 2 2 when not. Fewer than one copy
// counts as one, and an invalid range gives no pages.
std::vector<int> PageSequence(int from, int to, int copies, bool collate)
{
    std::vector<int> pages;
    copies = std::max(copies, 1);
    if (from < 1 || to < from)
        return pages;
    if (collate) {
        for (int c = 0; c < copies; ++c)
            for (int p = from; p <= to; ++p)
                pages.push_back(p);
    } else {
        for (int p = from; p <= to; ++p)
            for (int c = 0; c < copies; ++c)
                pages.push_back(p);
    }
    return pages;
}

// ---- PrintDocument ---------------------------------------------------------------

PrintDocument::PrintDocument(const PageSetup& setup, const PageVariableValues& values)
    : m_setup(setup), m_values(values), m_doc(std::make_unique<QTextDocument>()),
      m_rule(std::make_unique<RuleLineObject>()), m_layoutDevice(layoutDevice())
{
    // Otherwise the document would keep an undo record of the text inserted.
    m_doc->setUndoRedoEnabled(false);
    // Unhinted widths scale evenly, so lines broken at 72 dpi still fit when drawn at a printer's
    // resolution.
    m_doc->setUseDesignMetrics(true);
    m_doc->documentLayout()->setPaintDevice(&m_layoutDevice);
    m_doc->setDocumentMargin(0);
    m_doc->setDefaultFont(m_setup.body.font());
    m_rule->color = QGuiApplication::palette().color(QPalette::Active, QPalette::Dark);
    m_doc->documentLayout()->registerHandler(kRuleFormat, m_rule.get());
}

PrintDocument::~PrintDocument() = default;

// When stopped it returns false but keeps the rows added so far, so the caller should drop the
// document.
bool PrintDocument::addQuotations(const Database& db, const std::vector<PrintRow>& rows,
                                  const PrintDetails& details,
                                  const std::function<bool(int, int)>& progress)
{
    QTextCursor cursor(m_doc.get());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat body;
    body.setFont(m_setup.body.font());
    body.setForeground(m_setup.body.qcolor());
    QTextBlockFormat paragraph;
    paragraph.setAlignment(Qt::AlignLeft);
    QTextCharFormat rule;
    rule.setObjectType(kRuleFormat);
    const int total = int(rows.size());
    // Raised before the first insertion, so a run that is stopped halfway also makes paginate lay
    // out again.
    ++m_contentVersion;
    // Groups the insertions so that the layout hears of them once, at the end. Each way out has to
    // close the block, the stop below included.
    cursor.beginEditBlock();
    for (int r = 0; r < total; ++r) {
        // Asked at rows 0, 200, 400 and so on, before the row is added.
        if (progress && r % 200 == 0 && !progress(r, total)) {
            cursor.endEditBlock();
            return false;
        }
        const PrintRow& row = rows[std::size_t(r)];
        // A row whose index does not fit the database is skipped and not counted as a quotation.
        if (row.QuoteIndex < 0 || std::size_t(row.QuoteIndex) >= db.quotes.size())
            continue;
        const QuoteRecord& q = db.quotes[std::size_t(row.QuoteIndex)];
        QString dates;
        if (details.authorDates)
            if (const int a = db.FindAuthorById(q.AuthorId); a >= 0)
                dates = AuthorDatesText(db.authors[a].BirthDate, db.authors[a].DeathDate);
        for (const QString& p : QuotationParagraphs(q, row.OwnerText, dates, details)) {
            // A new document already holds one empty block; the first paragraph fills it, or the
            // printout would begin with a blank line.
            if (!cursor.atStart())
                cursor.insertBlock(paragraph, body);
            else
                cursor.setBlockFormat(paragraph);
            cursor.insertText(p, body);
        }
        // The rule is a paragraph of its own: a single placeholder character whose object type
        // makes the layout call m_rule for its size and drawing.
        cursor.insertBlock(paragraph, body);
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), rule);
        ++m_quotations;
    }
    cursor.endEditBlock();
    // The answer no longer matters here, as all rows are in.
    if (progress)
        progress(total, total);
    return true;
}

int PrintDocument::paginate(QPaintDevice* device)
{
    // At 600 dpi the scale is 8.33, so an A4 sheet 4960 dots wide is about 595 points.
    const qreal scaleX = device->logicalDpiX() / qreal(kLayoutDpi);
    const qreal scaleY = device->logicalDpiY() / qreal(kLayoutDpi);
    const QSizeF page(device->width() / scaleX, device->height() / scaleY);
    // Laying out thousands of quotations takes seconds: only a new page size
    // or new content asks for it again; the device's resolution only scales.
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    if (m_laidOutRevision == m_contentVersion && qAbs(page.width() - m_page.width()) < 0.5 &&
        qAbs(page.height() - m_page.height()) < 0.5)
        return m_pageCount;
    m_page = page;
    // One millimetre is about 2.83 points, so a margin of 20 mm takes 56.7.
    const qreal perMM = kLayoutDpi / 25.4;
    QRectF area(ClampMargin(m_setup.leftMarginMM) * perMM, ClampMargin(m_setup.topMarginMM) * perMM,
                0, 0);
    // Margins wider than the paper make the width or height negative here, which the checks below
    // catch too.
    area.setRight(m_page.width() - ClampMargin(m_setup.rightMarginMM) * perMM);
    area.setBottom(m_page.height() - ClampMargin(m_setup.bottomMarginMM) * perMM);
    // Margins wider than the paper still leave a strip of 10 mm to print on.
    if (area.width() < perMM * 10)
        area.setWidth(std::min(perMM * 10, m_page.width()));
    if (area.height() < perMM * 10)
        area.setHeight(std::min(perMM * 10, m_page.height()));
    m_area = area;
    // Set before the page size, because the layout asks the rule for its size while it breaks the
    // pages.
    m_rule->width = area.width();
    m_doc->setPageSize(area.size());
    // pageCount makes the layout run to its end, which is where the time goes. An empty document
    // still counts as one page.
    m_pageCount = std::max(m_doc->pageCount(), 1);
    m_laidOutRevision = m_contentVersion;
    return m_pageCount;
}

// In device units, and so right only for the device last given to paginate.
QRectF PrintDocument::printArea() const
{
    return QRectF(m_area.left() * m_scaleX, m_area.top() * m_scaleY, m_area.width() * m_scaleX,
                  m_area.height() * m_scaleY);
}

// Pages count from 1. The painter must belong to a device with the size and resolution paginate
// last saw.
void PrintDocument::drawPage(QPainter& painter, int page) const
{
    painter.save();
    painter.scale(m_scaleX, m_scaleY);
    // Drawn before the shift and the clip below, because header and footer lie outside the print
    // area.
    RVPrint1PagePrepaint(painter, page, m_pageCount, m_area);
    const qreal h = m_area.height();
    const qreal pageTop = (page - 1) * h;
    // Moves the long text up so that this page's part lands on the print area: with pages 700
    // points high, page 3 starts at 1400.
    painter.translate(m_area.left(), m_area.top() - pageTop);
    painter.setClipRect(QRectF(0, pageTop, m_area.width(), h));
    painter.setPen(m_setup.body.qcolor());
    // Line by line: the layout's own drawing also draws the line just above
    // the clip, and a PDF keeps clipped text in its text layer, so a page
    // would hold lines of its neighbours. A line belongs to the page its top
    // is on; the layout puts a page's first line at the page's top to within
    // rounding.
    constexpr qreal kRounding = 0.5;
    const qreal from = pageTop - kRounding;
    const qreal to = pageTop + h - kRounding;
    for (QTextBlock b = firstBlockEndingAfter(from); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        const QPointF at = layout->position();
        if (at.y() >= to)
            break;
        // A paragraph may run over a page break, so each line is tested by itself; its y counts
        // from the top of the paragraph.
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const qreal top = at.y() + line.y();
            if (top >= from && top < to)
                line.draw(&painter, at);
        }
    }
    painter.restore();
}

// A binary search, which relies on the blocks lying one below the other. When none reaches past y
// it gives an invalid block, and drawPage then draws no body text.
QTextBlock PrintDocument::firstBlockEndingAfter(qreal y) const
{
    const QAbstractTextDocumentLayout* layout = m_doc->documentLayout();
    int lo = 0;
    int hi = m_doc->blockCount();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (layout->blockBoundingRect(m_doc->findBlockByNumber(mid)).bottom() <= y)
            lo = mid + 1;
        else
            hi = mid;
    }
    return m_doc->findBlockByNumber(lo);
}

void PrintDocument::RVPrint1PagePrepaint(QPainter& painter, int page, int pageCount,
                                         const QRectF& printArea) const
{
    if (m_setup.header.showOnPage)
        drawPart(painter, m_setup.header, page, pageCount, printArea, true);
    if (m_setup.footer.showOnPage)
        drawPart(painter, m_setup.footer, page, pageCount, printArea, false);
}

void PrintDocument::drawPart(QPainter& painter, const HeaderFooter& part, int page, int pageCount,
                             const QRectF& area, bool header) const
{
    const QString text = ExpandPageVariables(part.text, page, pageCount, m_values);
    if (text.isEmpty())
        return;
    // Laid out in points like the body, and drawn through the same scaling.
    QTextLayout layout(text, QFont(part.font.font(), &m_layoutDevice), &m_layoutDevice);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // The width is far beyond any paper, so the text stays on one line and its natural width can
    // be used for the alignment below.
    line.setLineWidth(1e6);
    layout.endLayout();
    const qreal w = line.naturalTextWidth();
    const qreal h = line.height();
    qreal top = header ? area.top() - (h + kHeaderGapPt) : area.bottom() + kFooterGapPt;
    top = std::clamp(top, 0.0, std::max(0.0, m_page.height() - h));
    qreal left = area.left();
    if (part.alignment == 1)
        left = (area.left() + area.right() - w) / 2;
    else if (part.alignment == 2)
        left = area.right() - w;
    painter.save();
    painter.setPen(part.font.qcolor());
    painter.setBackgroundMode(Qt::TransparentMode);
    layout.draw(&painter, QPointF(left, top));
    painter.restore();
}

#include "PrintDocument.moc"
