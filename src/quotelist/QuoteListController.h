#pragma once

#include "ui/PartContext.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QTextBrowser;
class QuoteListView;
class QWidget;
struct QuoteRecord;

// The quote list and its preview: the marking commands (icons, ratings,
// fonts, colours), deleting the selected quotations or all of them,
// selecting, copying the text, stepping through the rows, zooming the
// preview, and the two context menus. The window builds the views and
// fills the list; this attaches itself to them and to the command map.
class QuoteListController : public QObject
{
    Q_OBJECT
public:
    // The text the preview highlights (what the quick search box holds).
    using Highlight = std::function<QString()>;
    QuoteListController(QuoteListView* list, QTextBrowser* preview, const PartContext& context,
                        Highlight highlight, QWidget* window);

    // The quotation of the focused row, or null.
    const QuoteRecord* focusedQuote() const;
    // Shows the focused quotation in the preview at the zoom, with the
    // search box's text highlighted.
    void showFocusedQuote();

    void deleteSelectedQuotes();
    void removeAllQuotes();

private:
    std::vector<int> selectedQuotes() const;
    void setIconOfSelected(int icon);
    void afterMarking(bool showQuote, const char* what);
    void changeQuoteFont();
    void changeQuoteColor();
    void stepQuote(int step);
    void copyQuoteText();
    void wirePreview();
    void wireMarking();
    void buildPreviewMenu();
    void buildListMenu();

    QuoteListView* m_list;
    QTextBrowser* m_preview;
    PartContext m_context;
    Highlight m_highlight;
    QWidget* m_window;
};
