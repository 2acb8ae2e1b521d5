// The main window's printing: page setup, printer setup, the print preview,
// printing the quote list and writing it as a PDF file.

#include "MainWindow.h"
#include "ui/Theme.h"
#include "session/Chance.h"
#include "session/Settings.h"
#include "printing/PageSetupForm.h"
#include "printing/PrintPreview.h"
#include "printing/layout/PdfOutput.h"
#include "quotelist/QuoteListModel.h"
#include "quotelist/QuoteListView.h"
#include "ui/Ask.h"
#include "ui/MessageDialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QProgressDialog>

namespace
{
// Below this many rows the document is made before anyone could notice.
constexpr int kRowsWorthAProgressBar = 1000;

// Builds a document from the rows of the quote list and sends it to the preview, the printer or a
// PDF file. All three go through makePrintDocument, which reads the page setup from the settings
// and lays the pages out for one shared printer, so both must be up to date before it is called.
// It returns null when the user cancels, and the callers then stop without a message.
PageVariableValues variablesNow(const PithbookSettings& s)
{
    return PageVariableValues::at(Clock::now(), s.DataFormatOfDataGrid);
}

// Shows the busy cursor while it lives.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

void TMain::wirePrinting()
{
    CommandMap& c = m_commands;
    c.handle(Cmd::PrintPageSetup, [this] { showPageSetup(); });
    c.handle(Cmd::PrinterSetup, [this] { runPrinterSetup(this); });
    c.handle(Cmd::PrintPreview, [this] { BuildPrintDocument(PrintMode::Preview); });
    c.handle(Cmd::PrintQuotations, [this] { BuildPrintDocument(PrintMode::Print); });
    c.handle(Cmd::ExportPdf, [this] { exportPdf(); });
}

QPrinter& TMain::printer()
{
    // Made on first use and then shared, so what printer setup changes also holds for the
    // pagination, the preview and the PDF.
    if (!m_printer) {
        m_printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        m_printer->setFullPage(true);
        m_printer->setDocName(QStringLiteral("Pithbook printing"));
    }
    return *m_printer;
}

bool TMain::runPrinterSetup(QWidget* parent)
{
    QPageSetupDialog dialog(&printer(), parent ? parent : this);
    return Ask::exec(dialog) == QDialog::Accepted;
}

std::unique_ptr<PrintDocument> TMain::makePrintDocument(QWidget* parent)
{
    const QuoteListModel* model = m_vdt->quoteModel();
    const Database* db = model->database();
    auto doc = std::make_unique<PrintDocument>(PageSetup::fromSettings(*m_settings),
                                               variablesNow(*m_settings));
    // Without a database the document has no quotations but is still paginated, since null would
    // tell the caller that the user cancelled.
    if (!db) {
        doc->paginate(&printer());
        return doc;
    }
    std::vector<PrintRow> rows;
    rows.reserve(model->rows().size());
    for (const QuoteRowData& r : model->rows())
        rows.push_back({r.QuoteIndex, r.OwnerText});

    std::unique_ptr<QProgressDialog> progress;
    // With 999 rows progress stays null and the callback below just answers true; with 1000 the
    // bar appears.
    if (int(rows.size()) >= kRowsWorthAProgressBar) {
        progress = std::make_unique<QProgressDialog>(
            QCoreApplication::translate("TMain", "Preparing the pages..."),
            QCoreApplication::translate("TMain", "&Cancel"), 0, int(rows.size()),
            parent ? parent : this);
        progress->setObjectName(QStringLiteral("printProgress"));
        progress->setWindowTitle(QCoreApplication::translate("TMain", "Pithbook"));
        progress->setWindowModality(Qt::WindowModal);
        Theme::dress(progress.get());
        // By default the dialog waits some seconds before it shows; 0 drops that wait.
        progress->setMinimumDuration(0);
    }
    const bool done = doc->addQuotations(*db, rows, m_printDetails, [&progress](int n, int total) {
        if (!progress)
            return true;
        // Stops one short of the maximum, 999 for 1000 rows, because a progress dialog that
        // reaches its maximum resets and hides by default, and this one is still needed for the
        // layout. On a modal dialog setValue also processes events, which is how a click on Cancel
        // gets in.
        progress->setValue(std::min(n, total - 1));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return !progress->wasCanceled();
    });
    if (!done)
        return nullptr;
    if (progress) {
        // Laying out the pages cannot tell how far it has got.
        progress->setLabelText(QCoreApplication::translate("TMain", "Laying out the pages..."));
        // From here on the work cannot be interrupted, so the button goes.
        progress->setCancelButton(nullptr);
        // A range from 0 to 0 makes the bar a busy indicator without a percentage.
        progress->setRange(0, 0);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    printer().setFullPage(true);
    doc->paginate(&printer());
    return doc;
}

void TMain::BuildPrintDocument(PrintMode mode, QWidget* parent)
{
    std::unique_ptr<PrintDocument> doc;
    {
        // The inner block ends before a dialog opens; otherwise the wait cursor would stay over
        // the preview or the print dialog. The destructor also restores it on the early return.
        BusyCursor busy;
        doc = makePrintDocument(parent);
        if (!doc)
            return;
    }
    PrintPreviewServices services;
    services.printerSetup = [this](QWidget* p) { return runPrinterSetup(p); };
    // The callback holds a bare pointer to the document. That works because doc is declared before
    // the preview and so outlives it.
    services.print = [this, d = doc.get()](QWidget* p) { PrintWithDialog(*d, printer(), p); };
    services.store = m_options.store;
    if (mode == PrintMode::Print) {
        PrintWithDialog(*doc, printer(), parent ? parent : this);
        return;
    }
    TPrintPrev preview(*doc, printer(), services, parent ? parent : this);
    Ask::exec(preview);
}

void TMain::showPageSetup()
{
    TPageSetupForm form(PageSetup::fromSettings(*m_settings), m_printDetails,
                        variablesNow(*m_settings), this);
    // "P&review" and "&Print" put the values on screen in force, except the
    // details, and they stay so even when the dialog is then cancelled.
    const auto take = [this](const PageSetup& setup) { setup.toSettings(*m_settings); };
    form.setPreviewAction([this, take](const PageSetup& setup, QWidget* parent) {
        take(setup);
        BuildPrintDocument(PrintMode::Preview, parent);
    });
    form.setPrintAction([this, take](const PageSetup& setup, QWidget* parent) {
        take(setup);
        BuildPrintDocument(PrintMode::Print, parent);
    });
    if (Ask::exec(form) != QDialog::Accepted)
        return;
    // The details change only here, after OK. A preview or print started from inside the dialog
    // still uses the earlier m_printDetails.
    take(form.pageSetup());
    m_printDetails = form.details();
}

void TMain::exportPdf()
{
    QString path = Ask::saveFileName(this, QCoreApplication::translate("TMain", "Export to PDF"),
                                     QDir(m_importDir).filePath(QStringLiteral("Quotations.pdf")),
                                     QCoreApplication::translate("TMain", "PDF files (*.pdf)"));
    if (path.isEmpty())
        return;
    // "Quotes" becomes "Quotes.pdf", while a name that already has a suffix keeps it.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    m_importDir = QFileInfo(path).absolutePath();
    std::unique_ptr<PrintDocument> doc;
    QString why;
    bool written = false;
    {
        BusyCursor busy;
        doc = makePrintDocument(this);
        if (!doc)
            return;
        // The PDF gets the page layout of the printer for which the pages were just paginated.
        written = WritePdf(*doc, path, printer().pageLayout(), &why);
    }
    if (!written)
        MessageOk(Error, QCoreApplication::translate(
                             "TMain", "The PDF file \"%1\" could not be written: %2\n\nNothing "
                                      "was changed. Choose another place and export again.")
                             .arg(QDir::toNativeSeparators(path), why));
}
