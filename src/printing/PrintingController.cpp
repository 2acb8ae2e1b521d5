// Printing the quote list: page setup, printer setup, the print preview,
// the print dialog and writing it as a PDF file.

#include "PrintingController.h"

#include "PageSetupForm.h"
#include "PrintPreview.h"
#include "printing/layout/PdfOutput.h"
#include "session/Chance.h"
#include "session/DatabaseSession.h"
#include "session/Settings.h"
#include "ui/Ask.h"
#include "ui/Commands.h"
#include "ui/MessageDialog.h"
#include "ui/Theme.h"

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

// Reads the clock at each call, so one document shows the same date and time on all its pages,
// while the next one made gets fresh values.
PageVariableValues variablesNow(const PithbookSettings& s)
{
    return PageVariableValues::at(Clock::now(), s.DataFormatOfDataGrid);
}

// Shows the busy cursor while it lives.
struct BusyCursor {
    // The override cursors form a stack: this pushes one and the destructor pops it, so an early
    // return inside the scope also brings the old cursor back.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

// The window is the QObject parent and so deletes the controller. The row source is kept as a
// function and called anew for each document, so a printout follows the list as it is at that
// moment.
PrintingController::PrintingController(const PartContext& context, SettingsStore* store,
                                       ListedRows rows, QWidget* window)
    : QObject(window), m_context(context), m_store(store), m_rows(std::move(rows)),
      m_window(window)
{
    CommandMap& c = m_context.commands;
    c.handle(Cmd::PrintPageSetup, [this] { showPageSetup(); });
    c.handle(Cmd::PrinterSetup, [this] { runPrinterSetup(m_window); });
    c.handle(Cmd::PrintPreview, [this] { printList(Mode::Preview); });
    c.handle(Cmd::PrintQuotations, [this] { printList(Mode::Print); });
    c.handle(Cmd::ExportPdf, [this] { exportPdf(); });
}

PrintingController::~PrintingController() = default;

QPrinter& PrintingController::printer()
{
    // Made once and kept, so what the user picks in the printer setup still holds for later
    // previews, printouts and the page layout of the PDF.
    if (!m_printer) {
        m_printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        // Full page puts the origin at the corner of the paper, which is where the document
        // measures its margins from.
        m_printer->setFullPage(true);
        m_printer->setDocName(QStringLiteral("Pithbook printing"));
    }
    return *m_printer;
}

bool PrintingController::runPrinterSetup(QWidget* parent)
{
    // The dialog works on the shared printer itself, so there is nothing to copy back once it is
    // accepted.
    QPageSetupDialog dialog(&printer(), parent ? parent : m_window);
    return Ask::exec(dialog) == QDialog::Accepted;
}

// Null comes back only when the progress callback said stop; callers then leave without a message.
// An empty list still gives a paginated document, of at least one page.
std::unique_ptr<PrintDocument> PrintingController::makeDocument(QWidget* parent)
{
    auto doc = std::make_unique<PrintDocument>(PageSetup::fromSettings(m_context.settings),
                                               variablesNow(m_context.settings));
    const std::vector<PrintRow> rows = m_rows();
    if (rows.empty()) {
        doc->paginate(&printer());
        return doc;
    }

    std::unique_ptr<QProgressDialog> progress;
    if (int(rows.size()) >= kRowsWorthAProgressBar) {
        progress = std::make_unique<QProgressDialog>(
            QCoreApplication::translate("TMain", "Preparing the pages..."),
            QCoreApplication::translate("TMain", "&Cancel"), 0, int(rows.size()),
            parent ? parent : m_window);
        progress->setObjectName(QStringLiteral("printProgress"));
        progress->setWindowTitle(QCoreApplication::translate("TMain", "Pithbook"));
        progress->setWindowModality(Qt::WindowModal);
        Theme::dress(progress.get());
        // Without this the dialog would wait a few seconds before it appears.
        progress->setMinimumDuration(0);
    }
    const bool done = doc->addQuotations(m_context.session.db(), rows, m_printDetails, [&progress](int n, int total) {
        if (!progress)
            return true;
        // The last call has n equal to total, and a QProgressDialog resets and hides itself at its
        // maximum. Stopping one short, at 999 of 1000, keeps it open for the layout step below.
        progress->setValue(std::min(n, total - 1));
        // This lets the window repaint but holds back clicks and keys. The click on Cancel gets in
        // through setValue, which processes events itself for a modal dialog.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return !progress->wasCanceled();
    });
    if (!done)
        return nullptr;
    if (progress) {
        // Laying out the pages cannot tell how far it has got.
        progress->setLabelText(QCoreApplication::translate("TMain", "Laying out the pages..."));
        // The layout runs in one call that cannot be stopped, so the button goes away; the range 0
        // to 0 then shows a busy bar instead of a share done.
        progress->setCancelButton(nullptr);
        progress->setRange(0, 0);
        // Gives the new text a chance to be painted before paginate blocks the event loop.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    printer().setFullPage(true);
    doc->paginate(&printer());
    return doc;
}

void PrintingController::printList(Mode mode, QWidget* parent)
{
    std::unique_ptr<PrintDocument> doc;
    {
        // The inner scope ends the busy cursor before a dialog opens.
        BusyCursor busy;
        doc = makeDocument(parent);
        if (!doc)
            return;
    }
    PrintPreviewServices services;
    services.printerSetup = [this](QWidget* p) { return runPrinterSetup(p); };
    // The lambda holds a plain pointer to a document that lives only as long as this call, so the
    // services must not be used after it returns.
    services.print = [this, d = doc.get()](QWidget* p) { PrintWithDialog(*d, printer(), p); };
    services.store = m_store;
    if (mode == Mode::Print) {
        PrintWithDialog(*doc, printer(), parent ? parent : m_window);
        return;
    }
    PrintPreviewDialog preview(*doc, printer(), services, parent ? parent : m_window);
    Ask::exec(preview);
}

void PrintingController::showPageSetup()
{
    PageSetupDialog form(PageSetup::fromSettings(m_context.settings), m_printDetails,
                        variablesNow(m_context.settings), m_window);
    // "P&review" and "&Print" put the values on screen in force, except the
    // details, and they stay so even when the dialog is then cancelled.
    const auto take = [this](const PageSetup& setup) { setup.toSettings(m_context.settings); };
    // The values are stored first because makeDocument reads the settings, not the form.
    form.setPreviewAction([this, take](const PageSetup& setup, QWidget* parent) {
        take(setup);
        printList(Mode::Preview, parent);
    });
    form.setPrintAction([this, take](const PageSetup& setup, QWidget* parent) {
        take(setup);
        printList(Mode::Print, parent);
    });
    if (Ask::exec(form) != QDialog::Accepted)
        return;
    take(form.pageSetup());
    m_printDetails = form.details();
}

void PrintingController::exportPdf()
{
    QString path = Ask::saveFileName(m_window, QCoreApplication::translate("TMain", "Export to PDF"),
                                     QDir(m_context.fileFolder).filePath(QStringLiteral("Quotations.pdf")),
                                     QCoreApplication::translate("TMain", "PDF files (*.pdf)"));
    if (path.isEmpty())
        return;
    // A name without a suffix gets one, "quotes" becoming "quotes.pdf"; a name such as
    // "quotes.txt" stays as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    // Kept before anything is written, so the next export starts in this folder even if this one
    // fails or is stopped.
    m_context.fileFolder = QFileInfo(path).absolutePath();
    std::unique_ptr<PrintDocument> doc;
    QString why;
    bool written = false;
    {
        BusyCursor busy;
        doc = makeDocument(m_window);
        if (!doc)
            return;
        // The document was paginated for the printer and is paginated again for the PDF; with the
        // same paper size that only changes the scale.
        written = WritePdf(*doc, path, printer().pageLayout(), &why);
    }
    if (!written)
        MessageOk(Error, QCoreApplication::translate(
                             "TMain", "The PDF file \"%1\" could not be written: %2\n\nNothing "
                                      "was changed. Choose another place and export again.")
                             .arg(QDir::toNativeSeparators(path), why));
}
