/*
 * Shows a PrintDocument page by page in a preview window and sends it to the printer. The preview
 * widget asks for its pages through paintRequested; paintPages() paginates and draws them, and
 * updateLabels() then brings the labels and the slider in line with the widget. Page changes go
 * through goToPage(), which limits the number. Zoom and window place are read from the settings
 * store on opening and written back in done(). PrintWithDialog() and PrintPages() print without
 * the window and paginate the document anew for the printer in use.
 */
#include "PrintPreview.h"

#include "session/Settings.h"
#include "printing/layout/PrintDocument.h"
#include "ui/Ask.h"
#include "ui/HelpWindow.h"
#include "ui/MessageDialog.h"
#include "ui/Theme.h"
#include "ui/WindowPlace.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSlider>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
constexpr int kMaxZoom = 500;
constexpr int kMinZoom = 10;
constexpr int kZoomStep = 5;
const char kPrintingTopic[] = "Using Pithbook\\Printing.htm";

// The margins as dotted lines, on screen only.
void drawMarginLines(QPainter& painter, const QRectF& area)
{
    painter.save();
    // A cosmetic pen keeps its width whatever the scale of the painter, so the lines stay thin at
    // high zoom.
    QPen pen(QColor(0x80, 0x80, 0x80), 0, Qt::DotLine);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
    painter.restore();
}
} // namespace

// The limit is tested before the step, so a value that is not a multiple of the step can pass it:
// 499 gives 504, while 500 stays 500. restorePlace() allows for this when it reads a stored zoom.
int ZoomedIn(int percent)
{
    return percent < kMaxZoom ? percent + kZoomStep : percent;
}

// The counterpart of ZoomedIn(): 12 gives 7, and 10 or less stays as it is.
int ZoomedOut(int percent)
{
    return percent > kMinZoom ? percent - kZoomStep : percent;
}

QString ZoomLabelText(int percent)
{
    // A free function has no tr(), so the dialog's translation context is named here. Only %1 is
    // replaced; the per cent sign after it is plain text, so 85 gives "Zoom: 85% ".
    return QCoreApplication::translate("PrintPreviewDialog", "Zoom: %1% ").arg(percent);
}

QString PageLabelText(int page, int pageCount)
{
    return QCoreApplication::translate("PrintPreviewDialog", "Page %1 of %2").arg(page).arg(pageCount);
}

PrintPreviewDialog::PrintPreviewDialog(PrintDocument& doc, QPrinter& printer, PrintPreviewServices services,
                       QWidget* parent)
    : QDialog(parent), m_doc(doc), m_printer(printer), m_services(std::move(services))
{
    setObjectName(QStringLiteral("TPrintPrev"));
    setWindowTitle(tr("Ovix Pithbook - Print Preview"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);

    m_preview = new QPrintPreviewWidget(&m_printer, this);
    m_preview->setObjectName(QStringLiteral("RVPrintPreview1"));
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* p) { paintPages(p); });
    // Runs updateLabels(), which uses both labels and the slider, so these have to exist before
    // anything makes the widget redraw its preview.
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, [this] { updateLabels(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* top = new QWidget(this);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(2, 2, 8, 2);
    auto* bar = new QToolBar(top);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    // All ten buttons and the zoom label fit the window's first width.
    bar->setIconSize(QSize(16, 16));
    topLayout->addWidget(bar);
    topLayout->addStretch();
    m_zoomLabel = new QLabel(top);
    m_zoomLabel->setObjectName(QStringLiteral("lblZoom"));
    topLayout->addWidget(m_zoomLabel);
    layout->addWidget(top);
    layout->addWidget(m_preview, 1);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(8, 4, 8, 4);
    m_pageLabel = new QLabel(tr("Go to page:"), bottom);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_pageLabel->setMinimumWidth(110);
    m_track = new QSlider(Qt::Horizontal, bottom);
    m_track->setObjectName(QStringLiteral("TrackBar1"));
    m_track->setMinimum(1);
    m_track->setMaximum(1);
    m_track->setPageStep(1);
    m_track->setTickPosition(QSlider::TicksBelow);
    bottomLayout->addWidget(m_pageLabel);
    bottomLayout->addWidget(m_track, 1);
    layout->addWidget(bottom);
    // updateLabels() moves the slider too. m_settingTrack tells that apart from a move by the
    // user; without it each update would call goToPage(), which calls updateLabels() again.
    connect(m_track, &QSlider::valueChanged, this, [this](int page) {
        if (!m_settingTrack)
            goToPage(page);
    });

    auto* buttons = new QDialogButtonBox(this);
    buttons->setContentsMargins(8, 4, 8, 8);
    QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
    QPushButton* close = buttons->addButton(tr("&Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("bClose"));
    connect(help, &QPushButton::clicked, this,
            [] { ShowHelpTopic(QString::fromLatin1(kPrintingTopic)); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Adds the actions to the dialog itself, and the next line hands them to the tool bar in that
    // order. Called the other way round, the bar would stay empty.
    buildToolbar();
    bar->addActions(actions());
    // The size for a first start. restorePlace() comes after it so that a remembered place wins,
    // and before the zoom is applied because it also loads m_zoom.
    resize(401, 523);
    restorePlace();
    m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_preview->setZoomFactor(m_zoom / 100.0);
    // The pages are drawn now, so that the page count is known before the
    // window shows.
    m_preview->updatePreview();
    goToPage(1);
}

PrintPreviewDialog::~PrintPreviewDialog() = default;

void PrintPreviewDialog::buildToolbar()
{
    struct Button {
        const char* name;
        const char* icon;
        const char* tip;
        std::function<void()> run;
        bool separatorAfter;
    };
    // The order of the entries is the order on the tool bar. Previous and next pass a page number
    // that may lie outside the document and leave it to goToPage() to limit it.
    const Button buttons[] = {
        {"bFirst", "print-first", QT_TR_NOOP("First page"), [this] { goToPage(1); }, false},
        {"bLast", "print-last", QT_TR_NOOP("Last page"), [this] { goToPage(pageCount()); }, true},
        {"bPrev", "print-prev-page", QT_TR_NOOP("Previous page"),
         [this] { goToPage(currentPage() - 1); }, false},
        {"bNext", "print-next-page", QT_TR_NOOP("Next page"),
         [this] { goToPage(currentPage() + 1); }, true},
        {"bZoomIn", "preview-zoom-in", QT_TR_NOOP("Zoom in"), [this] { zoomIn(); }, false},
        {"bZoomOut", "preview-zoom-out", QT_TR_NOOP("Zoom out"), [this] { zoomOut(); }, true},
        {"b100", "preview-zoom-reset", QT_TR_NOOP("Zoom to 100%"), [this] { setZoomPercent(100); },
         true},
        {"bBestFit", "zoom-fit", QT_TR_NOOP("Fit to window"), [this] { fitToWindow(); }, true},
        {"bPrintSettings", "printer-setup", QT_TR_NOOP("Printer setup"), [this] { printerSetup(); },
         true},
        {"bPrint", "print", QT_TR_NOOP("Print"),
         [this] {
             if (m_services.print)
                 m_services.print(this);
         },
         false},
    };
    for (const Button& b : buttons) {
        auto* a = new QAction(tr(b.tip), this);
        Theme::setActionImage(a, QStringLiteral("actions/") + QLatin1String(b.icon));
        a->setObjectName(QString::fromLatin1(b.name));
        a->setToolTip(tr(b.tip));
        // connect() stores its own copy of the function, so the action goes on working after the
        // local table is gone.
        connect(a, &QAction::triggered, this, b.run);
        addAction(a);
        if (b.separatorAfter) {
            auto* sep = new QAction(this);
            sep->setSeparator(true);
            addAction(sep);
        }
    }
}

// Draws the whole document for the preview widget. Pagination comes first, as drawPage() and
// printArea() depend on its result. A new printer page is begun before every page but the first,
// so three pages need two calls of newPage() and no blank page is left over.
void PrintPreviewDialog::paintPages(QPrinter* printer)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // With full page on, the painter's origin is the corner of the paper and not of the printable
    // area. PrintPages() sets the same, so preview and print share one coordinate system.
    printer->setFullPage(true);
    const int pages = m_doc.paginate(printer);
    QPainter painter(printer);
    for (int p = 1; p <= pages; ++p) {
        if (p > 1)
            printer->newPage();
        m_doc.drawPage(painter, p);
        drawMarginLines(painter, m_doc.printArea());
    }
    painter.end();
    QApplication::restoreOverrideCursor();
}

int PrintPreviewDialog::currentPage() const
{
    return m_preview->currentPage();
}

int PrintPreviewDialog::pageCount() const
{
    return m_preview->pageCount();
}

int PrintPreviewDialog::zoomPercent() const
{
    return m_zoom;
}

// Takes any number and brings it into the document: on page 1, "previous" asks for 0 and stays on
// 1. The inner max() keeps the upper bound at 1 while there are no pages, since std::clamp needs a
// lower bound that does not exceed the upper one.
void PrintPreviewDialog::goToPage(int page)
{
    m_preview->setCurrentPage(std::clamp(page, 1, std::max(pageCount(), 1)));
    updateLabels();
}

void PrintPreviewDialog::setZoomPercent(int percent)
{
    m_zoom = percent;
    m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_preview->setZoomFactor(percent / 100.0);
    updateLabels();
}

// The widget works out the factor itself, so it is read back afterwards. That has to happen here,
// because updateLabels() reads the factor only in custom zoom mode.
void PrintPreviewDialog::fitToWindow()
{
    m_preview->fitInView();
    m_zoom = qRound(m_preview->zoomFactor() * 100);
    updateLabels();
}

// Without the service, or when it returns false, the preview stays as it is.
void PrintPreviewDialog::printerSetup()
{
    if (!m_services.printerSetup || !m_services.printerSetup(this))
        return;
    // The new paper gives new pages.
    m_preview->updatePreview();
    goToPage(1);
}

void PrintPreviewDialog::updateLabels()
{
    // In custom mode the widget's factor is the one that counts, and m_zoom follows it: a factor
    // of 0.85 becomes 85. In the fit mode m_zoom keeps what fitToWindow() stored.
    if (m_preview->zoomMode() == QPrintPreviewWidget::CustomZoom)
        m_zoom = qRound(m_preview->zoomFactor() * 100);
    m_zoomLabel->setText(ZoomLabelText(m_zoom));
    m_pageLabel->setText(PageLabelText(currentPage(), pageCount()));
    // Both calls below can emit valueChanged, setMaximum() too when a lower maximum pushes the
    // value down, so the flag covers the two of them. The maximum goes first, or the slider would
    // cut the page number to the old one.
    m_settingTrack = true;
    m_track->setMaximum(std::max(pageCount(), 1));
    m_track->setValue(currentPage());
    m_settingTrack = false;
}

void PrintPreviewDialog::restorePlace()
{
    if (!m_services.store)
        return;
    SettingsStore& store = *m_services.store;
    const QString key = QString::fromLatin1(SettingsKeys::PrintPreview);
    // The bounds are one step wider than the limits, 5 to 505, because zooming in steps can end
    // just past them: a remembered 504 comes back as 504.
    if (const auto zoom = store.readSubkeyInt(key, QStringLiteral("ZoomPercent")))
        m_zoom = std::clamp(*zoom, kMinZoom - kZoomStep, kMaxZoom + kZoomStep);
    // A maximized window skips the stored place and so keeps the constructor's size as its normal
    // size.
    if (store.readSubkeyBool(key, QStringLiteral("Maximized")).value_or(false)) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    WindowPlace::inSettings(&store, key).restore(this);
}

// A maximized window writes only the flag, so the place stored earlier for the normal window is
// not overwritten with the size of the screen. The flag is also written as false, or an earlier
// true would maximize the next window.
void PrintPreviewDialog::rememberPlace()
{
    if (!m_services.store)
        return;
    SettingsStore& store = *m_services.store;
    const QString key = QString::fromLatin1(SettingsKeys::PrintPreview);
    if (isMaximized()) {
        store.writeSubkeyBool(key, QStringLiteral("Maximized"), true);
    } else {
        WindowPlace::inSettings(&store, key).remember(this);
        store.writeSubkeyBool(key, QStringLiteral("Maximized"), false);
    }
    store.writeSubkeyInt(key, QStringLiteral("ZoomPercent"), m_zoom);
}

// Accepting, rejecting and closing a QDialog all end here, which makes it the one spot for saving.
// The place is taken before the base class hides the window.
void PrintPreviewDialog::done(int result)
{
    rememberPlace();
    QDialog::done(result);
}

// ---- printing -------------------------------------------------------------------

bool PrintPages(PrintDocument& doc, QPrinter& printer, int from, int to)
{
    printer.setDocName(QStringLiteral("Pithbook printing"));
    printer.setFullPage(true);
    const int pages = doc.paginate(&printer);
    // Below 1 means no limit: the first page for `from`, the last for `to`. Other values are
    // brought into the document, and `to` never falls before `from`. With 5 pages, 3 to 2 prints
    // page 3 alone, and 7 to 9 prints page 5.
    from = from < 1 ? 1 : std::min(from, pages);
    to = to < 1 ? pages : std::clamp(to, from, pages);
    // The print system makes the copies when it can; otherwise they are sent.
    const bool systemCopies = printer.supportsMultipleCopies();
    // The count is 1 when the print system multiplies the pages itself; passing on the real count
    // as well would multiply the copies twice.
    const int copies = systemCopies ? 1 : printer.copyCount();
    const std::vector<int> sequence = PageSequence(from, to, copies, printer.collateCopies());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // A flag is used and not the page number, because the sequence may start at a later page and
    // may hold the same page several times.
    bool first = true;
    for (const int page : sequence) {
        if (!first)
            printer.newPage();
        first = false;
        doc.drawPage(painter, page);
    }
    painter.end();
    return true;
}

void PrintWithDialog(PrintDocument& doc, QPrinter& printer, QWidget* parent)
{
    // Set before paginating, as PrintPages() does, so that the page count offered as the range in
    // the dialog is worked out on the same basis. PrintPages() paginates again, since the user may
    // choose another printer or paper in the dialog.
    printer.setFullPage(true);
    const int pages = doc.paginate(&printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QCoreApplication::translate("PrintPreviewDialog", "Print"));
    dialog.setMinMax(1, pages);
    dialog.setFromTo(1, pages);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    if (Ask::exec(dialog) != QDialog::Accepted)
        return;
    const bool range = printer.printRange() == QPrinter::PageRange;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = range ? PrintPages(doc, printer, printer.fromPage(), printer.toPage())
                          : PrintPages(doc, printer);
    // The wait cursor is taken back before a failure is reported, so the message does not appear
    // under it.
    QApplication::restoreOverrideCursor();
    if (!ok)
        MessageOk(Error, QCoreApplication::translate(
                             "PrintPreviewDialog", "The printer \"%1\" could not be started. Check that it "
                                           "is installed and switched on, then print again.")
                             .arg(printer.printerName()));
}
