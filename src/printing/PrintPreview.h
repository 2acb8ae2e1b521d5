#pragma once

#include <QDialog>

#include <functional>

class PrintDocument;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QSlider;
class SettingsStore;

// Zoom steps of the preview: in by 5 while below 500 %, out by 5 while
// above 10 %.
int ZoomedIn(int percent);
int ZoomedOut(int percent);
// "Zoom: 100% " and "Page 3 of 7".
QString ZoomLabelText(int percent);
QString PageLabelText(int page, int pageCount);

// What the preview asks of the main window.
struct PrintPreviewServices {
    // The printer setup dialog; true when confirmed.
    std::function<bool(QWidget* parent)> printerSetup;
    // The print dialog and printing (PrintWithDialog).
    std::function<void(QWidget* parent)> print;
    SettingsStore* store = nullptr; // remembers place and zoom; none in some tests
};

// The print preview window: one page of the document at a zoom or fitted to
// the window, paging and zoom buttons, the page's number and a track bar to
// go to a page. Remembers its place, size and zoom.
class PrintPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    PrintPreviewDialog(PrintDocument& doc, QPrinter& printer, PrintPreviewServices services,
               QWidget* parent = nullptr);
    ~PrintPreviewDialog() override;

    int currentPage() const;
    int pageCount() const;
    int zoomPercent() const;
    void goToPage(int page);
    void setZoomPercent(int percent);
    void zoomIn() { setZoomPercent(ZoomedIn(zoomPercent())); }
    void zoomOut() { setZoomPercent(ZoomedOut(zoomPercent())); }
    void fitToWindow();
    // "Printer setup": the dialog, then new pages when it was confirmed.
    void printerSetup();
    QPrintPreviewWidget* previewWidget() const { return m_preview; }

protected:
    void done(int result) override;

private:
    void buildToolbar();
    void paintPages(QPrinter* printer);
    void updateLabels();
    void restorePlace();
    void rememberPlace();

    PrintDocument& m_doc;
    QPrinter& m_printer;
    PrintPreviewServices m_services;
    QPrintPreviewWidget* m_preview = nullptr;
    QLabel* m_zoomLabel = nullptr;
    QLabel* m_pageLabel = nullptr;
    QSlider* m_track = nullptr;
    bool m_settingTrack = false;
    int m_zoom = 100;
};

// Prints the whole document, or pages from..to (from 1), on `printer`, as
// many copies as it asks for, collated as it says: the print system makes
// the copies when it can, the program sends them otherwise. The job is
// titled "Pithbook printing". False when the printer could not be started.
bool PrintPages(PrintDocument& doc, QPrinter& printer, int from = 0, int to = 0);

// The print dialog with the pages 1 to the page count preset, then printing
// of what was chosen; nothing when it is cancelled. A printer that cannot be
// started is told.
void PrintWithDialog(PrintDocument& doc, QPrinter& printer, QWidget* parent);
