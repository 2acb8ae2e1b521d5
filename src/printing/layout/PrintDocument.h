#pragma once

#include "PageSetup.h"
#include "PageVariables.h"

#include <QImage>
#include <QRectF>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Database;
class QPainter;
class QPaintDevice;
class QTextBlock;
class QTextDocument;
class RuleLineObject;

// One quotation to print: its index in QuoteList and the owner text of its
// row (its author in folder mode, its first folder in author mode).
struct PrintRow {
    int QuoteIndex = -1;
    QString OwnerText;
};

// The rows the quote list holds for a folder (byAuthor false) or an author,
// in QuoteList order, with their owner texts cut to 80 characters: what the
// list shows before it is sorted.
std::vector<PrintRow> PrintRowsFor(const Database& db, std::int32_t id, bool byAuthor);

// The paragraphs one quotation prints as, before its rule line: the text
// (lines kept), then as the details ask the owner text, the author's dates,
// "Year of Quote:", "Rating:" and "Source:".
QStringList QuotationParagraphs(const QuoteRecord& q, const QString& ownerText,
                                const QString& authorDates, const PrintDetails& details);
// "(birth – death)" with a date that is 0 left out; empty when both are 0.
QString AuthorDatesText(TDateTime birth, TDateTime death);

// Pages to send, in order, for pages from..to (from 1) printed `copies`
// times: whole runs when collated, each page repeated otherwise.
std::vector<int> PageSequence(int from, int to, int copies, bool collate);

// The printed quotations: a text document in the body font with one rule
// line after each quotation, paginated for the page of a paint device with
// the margins of the page setup, and drawn page by page with the header and
// the footer.
class PrintDocument
{
public:
    PrintDocument(const PageSetup& setup, const PageVariableValues& values);
    ~PrintDocument();
    PrintDocument(const PrintDocument&) = delete;
    PrintDocument& operator=(const PrintDocument&) = delete;

    // Appends the quotations of these rows; rows that point nowhere are
    // skipped. `progress` (done, total) is told now and then and stops the
    // building when it gives false; then false is given.
    bool addQuotations(const Database& db, const std::vector<PrintRow>& rows,
                       const PrintDetails& details,
                       const std::function<bool(int, int)>& progress = {});
    int quotationCount() const { return m_quotations; }

    // Lays the document out for whole pages of `device` (device units, the
    // origin at the paper's corner) and gives the number of pages, at least 1.
    int paginate(QPaintDevice* device);
    int pageCount() const { return m_pageCount; }
    // The part of the page inside the margins, in the device's units.
    QRectF printArea() const;

    // Draws page `page` (from 1): header and footer, then the page's part of
    // the document.
    void drawPage(QPainter& painter, int page) const;
    // Header and footer of page `page` of `pageCount` around `printArea`
    // (in points, as the painter is scaled). Their gaps to the print area are
    // in points, the same on every device; they stay on the page even with no
    // margin.
    void RVPrint1PagePrepaint(QPainter& painter, int page, int pageCount,
                              const QRectF& printArea) const;

    QTextDocument& document() { return *m_doc; }
    const PageSetup& setup() const { return m_setup; }

private:
    QTextBlock firstBlockEndingAfter(qreal y) const;
    void drawPart(QPainter& painter, const HeaderFooter& part, int page, int pageCount,
                  const QRectF& area, bool header) const;

    PageSetup m_setup;
    PageVariableValues m_values;
    std::unique_ptr<QTextDocument> m_doc;
    std::unique_ptr<RuleLineObject> m_rule;
    int m_quotations = 0;
    int m_pageCount = 1;
    mutable QImage m_layoutDevice; // measures in points
    QSizeF m_page;                 // points
    QRectF m_area;                 // points
    qreal m_scaleX = 1;            // device units per point
    qreal m_scaleY = 1;
    int m_contentVersion = 0; // counts additions of quotations
    int m_laidOutRevision = -1;
};
