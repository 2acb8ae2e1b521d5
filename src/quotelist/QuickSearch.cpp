/*
 * Tests quotations for a text without regard to case, either to find one row or to decide which
 * rows a filter keeps; the search text is folded once and reused for every row.
 */
#include "QuickSearch.h"

#include "QuoteListModel.h"
#include "storage/TextSearch.h"
#include "storage/StoredText.h"

int FindQuoteRow(const QuoteListModel& model, const QString& text, int from)
{
    if (text.isEmpty())
        return -1;
    const FoldedSearch search(text);
    // A negative start means row 0.
    for (int row = std::max(from, 0); row < model.rowCount(); ++row)
        if (const QuoteRecord* q = model.quote(row); q && search.containedIn(q->Text))
            return row;
    return -1;
}

bool QuoteRowFilter::keeps(const QuoteRecord* quote, const QuoteRowData& row) const
{
    if (!quote)
        return false;
    return m_search.containedIn(quote->Text) || m_search.containedIn(quote->Source.view()) ||
           m_search.indexIn(row.OwnerText) >= 0;
}
