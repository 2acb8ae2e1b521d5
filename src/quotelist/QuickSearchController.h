#pragma once

#include "ui/PartContext.h"

#include <QObject>
#include <QString>

class HistoryComboBox;
class QLineEdit;
class QuoteListView;

// The bottom bar's finding in the quote list: the quick search (first or
// next matching row, with its history) and the quick filter, which narrows
// the list to the rows holding its text as the user types; Escape clears it.
class QuickSearchController : public QObject
{
    Q_OBJECT
public:
    QuickSearchController(QuoteListView* list, HistoryComboBox* searchBox, QLineEdit* filterBox,
                          const PartContext& context, QObject* parent = nullptr);

    // Find first (from the top) or next (after the focused row, without
    // wrapping round); told when nothing more is found.
    void quickFind(bool next);
    void clearSearchHistory();
    // Narrows the list to the filter box's text (all rows when empty); the
    // focused quotation stays focused when it is still shown.
    void applyFilter();

private:
    QuoteListView* m_list;
    HistoryComboBox* m_searchBox;
    QLineEdit* m_filterBox;
    PartContext m_context;
    QString m_filtered; // the text the list is filtered by now
};
