#pragma once

#include <QString>

#include "storage/TextSearch.h"

class QuoteListModel;
struct QuoteRowData;
struct QuoteRecord;

// The quick search over the quote list: the first row, from `from` on in the
// list's display order, whose quotation's text holds `text` without regard
// to case (folded through the Windows-1252 upper-case table); -1 when no row
// does. Only the text is searched; rows that point nowhere are passed over.
int FindQuoteRow(const QuoteListModel& model, const QString& text, int from);

// The quick filter: a row stays when its quotation's text, its owner (the
// author as the list shows him) or its source holds the filter text, with
// case folded as the quick search folds it.
class QuoteRowFilter
{
public:
    explicit QuoteRowFilter(const QString& text) : m_search(text) {}
    bool keeps(const QuoteRecord* quote, const QuoteRowData& row) const;

private:
    FoldedSearch m_search;
};
