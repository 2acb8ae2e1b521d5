#pragma once

#include "printing/layout/PrintDocument.h"
#include "ui/PartContext.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QPrinter;
class QWidget;
class SettingsStore;

// Printing the quote list: page setup, printer setup, the print preview,
// the print dialog and the PDF export. The rows come from the window (the
// quote list's, in the order shown).
class PrintingController : public QObject
{
    Q_OBJECT
public:
    using ListedRows = std::function<std::vector<PrintRow>()>;
    PrintingController(const PartContext& context, SettingsStore* store, ListedRows rows,
                       QWidget* window);
    ~PrintingController() override;

    // The rows as a print document, laid out and shown in the preview
    // (Preview) or sent through the print dialog (Print).
    enum class Mode { Preview, Print };
    void printList(Mode mode, QWidget* parent = nullptr);
    // The page setup dialog ("&Print Page Setup").
    void showPageSetup();
    // The printer setup dialog on the program's printer; true when confirmed.
    bool runPrinterSetup(QWidget* parent);
    // "Export to PDF...": the same document written to a PDF file the user picks.
    void exportPdf();
    QPrinter& printer();
    // The details printed with each quotation; kept for the run only.
    PrintDetails& printDetails() { return m_printDetails; }

private:
    // The document of the rows, paginated for the printer; null when the user stopped it.
    std::unique_ptr<PrintDocument> makeDocument(QWidget* parent);

    PartContext m_context;
    SettingsStore* m_store;
    ListedRows m_rows;
    QWidget* m_window;
    std::shared_ptr<QPrinter> m_printer; // made when first needed
    PrintDetails m_printDetails;
};
