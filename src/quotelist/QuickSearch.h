#pragma once

#include <QString>

class QuoteListModel;

// The quick search over the quote list: the first row, from `from` on in the
// list's display order, whose quotation's text holds `text` without regard
// to case (folded through the Windows-1252 upper-case table); -1 when no row
// does. Only the text is searched; rows that point nowhere are passed over.
int FindQuoteRow(const QuoteListModel& model, const QString& text, int from);
