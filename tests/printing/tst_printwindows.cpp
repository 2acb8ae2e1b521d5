// The preview window, printing through a printer and the page setup dialog,
// offscreen.

#include "FileBytes.h"
#include "session/Settings.h"
#include "printing/PageSetupForm.h"
#include "printing/PrintPreview.h"
#include "printing/layout/PrintDocument.h"
#include "storage/Database.h"
#include "ui/Ask.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// Fixed values keep the header's date the same on every run.
const PageVariableValues kValues{QStringLiteral("15/03/24"), QStringLiteral("09:05:03"),
                                 QStringLiteral("9.9")};

void fill(Database& db, int n)
{
    // The quotations are longer than in a plain numbered list so that they wrap and fill pages
    // sooner; the tests need several pages to move through.
    db.buildDefaultTree();
    db.authors.append(authorWith(100, "Hugo", "Victor"));
    for (int i = 1; i <= n; ++i)
        db.quotes.push_back(quoteWith("Quotation " + QByteArray::number(i) +
                                          " with enough words to fill a line or two of the page.",
                                      100, 101));
}

int pdfPageCount(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives -1, which no expected page count can equal.
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The lookahead leaves out the "/Pages" tree objects, which would otherwise be counted as
    // pages.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return int(QString::fromLatin1(f.readAll()).count(page));
}

QString labelText(QWidget& w, const char* name)
{
    // The label must exist under this name, because the result of the search is used without a
    // check.
    return w.findChild<QLabel*>(name)->text();
}
} // namespace

// Drives the real windows by finding their controls by object name and triggering them, then reads
// the result from labels, settings or PDF files. Modal questions are answered through AskSeam,
// whose answers have to be queued before the action that asks.
class TestPrintWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test, so an answer left in the queue cannot reach the next one.
    void cleanup() { AskSeam::reset(); }

    void zoomSteps_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        QTest::newRow("100") << 100 << 105 << 95;
        // The limit is tested before the step of 5 is added, not after it: 498 is below 500 and
        // may go to 503, while 500 itself stays.
        QTest::newRow("498 still zooms in") << 498 << 503 << 493;
        QTest::newRow("500 is the most") << 500 << 500 << 495;
        // The same holds downwards: 12 is above 10, so it drops to 7, and from 7 or 10 it goes no
        // lower.
        QTest::newRow("12 goes below 10") << 12 << 17 << 7;
        QTest::newRow("10 is the least") << 10 << 15 << 10;
        QTest::newRow("7 stays") << 7 << 12 << 7;
    }
    void zoomSteps()
    {
        QFETCH(int, from);
        QFETCH(int, in);
        QFETCH(int, out);
        QCOMPARE(ZoomedIn(from), in);
        QCOMPARE(ZoomedOut(from), out);
        QCOMPARE(ZoomLabelText(from), QStringLiteral("Zoom: %1% ").arg(from));
    }

    void previewPagesAndLabels()
    {
        Database db;
        fill(db, 200);
        PrintDocument doc(PageSetup{}, kValues);
        doc.addQuotations(db, PrintRowsFor(db, 101, false), PrintDetails{});
        QPrinter printer(QPrinter::HighResolution);
        QTemporaryDir tmp;
        // Shared by the three dialogs below, so that each one can start from what the one before
        // it saved.
        SettingsStore store(tmp.filePath("p.ini"));
        {
            PrintPreviewDialog w(doc, printer, PrintPreviewServices{{}, {}, &store});
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            const int n = w.pageCount();
            QVERIFY(n > 2);
            // Opening the preview paginates the document, which had no pages counted until then.
            QCOMPARE(n, doc.pageCount());
            QCOMPARE(w.windowTitle(), QStringLiteral("Ovix Pithbook - Print Preview"));
            QCOMPARE(labelText(w, "lblPage"), QStringLiteral("Page 1 of %1").arg(n));
            QCOMPARE(labelText(w, "lblZoom"), QStringLiteral("Zoom: 100% "));
            auto* track = w.findChild<QSlider*>("TrackBar1");
            QCOMPARE(track->maximum(), n);
            w.findChild<QAction*>("bNext")->trigger();
            QCOMPARE(labelText(w, "lblPage"), QStringLiteral("Page 2 of %1").arg(n));
            w.findChild<QAction*>("bLast")->trigger();
            QCOMPARE(w.currentPage(), n);
            QCOMPARE(track->value(), n);
            // Already on the last page, so a further step must leave the page as it is.
            w.findChild<QAction*>("bNext")->trigger();
            QCOMPARE(w.currentPage(), n);
            // The slider and the page follow each other: the buttons moved the slider above, and
            // here the slider moves the page.
            track->setValue(2);
            QCOMPARE(w.currentPage(), 2);
            w.findChild<QAction*>("bFirst")->trigger();
            QCOMPARE(labelText(w, "lblPage"), QStringLiteral("Page 1 of %1").arg(n));
            // Five steps of 5 take the zoom from 100 to 125 percent, which the preview widget
            // holds as the factor 1.25.
            for (int i = 0; i < 5; ++i)
                w.findChild<QAction*>("bZoomIn")->trigger();
            QCOMPARE(labelText(w, "lblZoom"), QStringLiteral("Zoom: 125% "));
            QCOMPARE(w.previewWidget()->zoomFactor(), 1.25);
            w.findChild<QAction*>("bBestFit")->trigger();
            // The best fit depends on the window and the screen, so the test only asks that the
            // zoom has changed.
            QVERIFY(w.zoomPercent() != 125);
            // Zoom and size are set to values unlike the defaults, so finding them in the store
            // shows that closing saved them. Rejecting is the normal way to close this window and
            // must save as well.
            w.setZoomPercent(60);
            w.resize(500, 600);
            w.move(40, 50);
            w.reject();
        }
        QCOMPARE(store.readSubkeyInt(SettingsKeys::PrintPreview, "ZoomPercent"), 60);
        QCOMPARE(store.readSubkeyInt(SettingsKeys::PrintPreview, "Width"), 500);
        QCOMPARE(store.readSubkeyBool(SettingsKeys::PrintPreview, "Maximized"), false);
        {
            PrintPreviewDialog w(doc, printer, PrintPreviewServices{{}, {}, &store});
            // Zoom and size are restored when the dialog is constructed, before it is shown.
            QCOMPARE(w.zoomPercent(), 60);
            QCOMPARE(w.size(), QSize(500, 600));
            w.showMaximized();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.reject();
        }
        QCOMPARE(store.readSubkeyBool(SettingsKeys::PrintPreview, "Maximized"), true);
        PrintPreviewDialog w(doc, printer, PrintPreviewServices{{}, {}, &store});
        // A saved maximized state is likewise taken over by the constructor, so this dialog need
        // not be shown.
        QVERIFY(w.windowState() & Qt::WindowMaximized);
    }

    void printerSetupRepaginates()
    {
        Database db;
        fill(db, 60);
        PrintDocument doc(PageSetup{}, kValues);
        doc.addQuotations(db, PrintRowsFor(db, 101, false), PrintDetails{});
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(QPageSize(QPageSize::A4));
        bool asked = false;
        PrintPreviewServices services;
        // Takes the place of the printer setup dialog. It changes the printer that the preview
        // also uses, and true reports that the user accepted. A6 has half the width and height of
        // A4, so the same quotations need more pages.
        services.printerSetup = [&](QWidget*) {
            asked = true;
            printer.setPageSize(QPageSize(QPageSize::A6));
            return true;
        };
        PrintPreviewDialog w(doc, printer, services);
        const int before = w.pageCount();
        // Moves off page 1 first; otherwise the return to page 1 after the setup could not be
        // seen.
        w.findChild<QAction*>("bNext")->trigger();
        w.findChild<QAction*>("bPrintSettings")->trigger();
        QVERIFY(asked);
        QVERIFY2(w.pageCount() > before, qPrintable(QString::number(w.pageCount())));
        QCOMPARE(w.currentPage(), 1);
        QCOMPARE(labelText(w, "lblPage"), QStringLiteral("Page 1 of %1").arg(w.pageCount()));
    }

    void printsCopiesAndRanges()
    {
        Database db;
        fill(db, 100);
        PrintDocument doc(PageSetup{}, kValues);
        doc.addQuotations(db, PrintRowsFor(db, 101, false), PrintDetails{});
        QTemporaryDir tmp;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(tmp.filePath("all.pdf"));
        // Because this printer does not repeat copies itself, PrintPages has to send every page
        // twice, giving 2 * n pages in the file.
        printer.setCopyCount(2);
        printer.setCollateCopies(true);
        // A file takes the copies from the program, page after page.
        QVERIFY(!printer.supportsMultipleCopies());
        QVERIFY(PrintPages(doc, printer));
        const int n = doc.pageCount();
        QVERIFY(n > 1);
        QCOMPARE(printer.docName(), QStringLiteral("Pithbook printing"));
        QCOMPARE(pdfPageCount(tmp.filePath("all.pdf")), 2 * n);

        QPrinter range(QPrinter::HighResolution);
        range.setOutputFormat(QPrinter::PdfFormat);
        range.setOutputFileName(tmp.filePath("range.pdf"));
        // The end of the range is cut to the last page. Starting at page 2 leaves out one page, so
        // a document of 5 pages would give 4.
        QVERIFY(PrintPages(doc, range, 2, 99));
        QCOMPARE(pdfPageCount(tmp.filePath("range.pdf")), n - 1);
    }

    void printDialogCancelledPrintsNothing()
    {
        Database db;
        fill(db, 3);
        PrintDocument doc(PageSetup{}, kValues);
        doc.addQuotations(db, PrintRowsFor(db, 101, false), PrintDetails{});
        QTemporaryDir tmp;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(tmp.filePath("no.pdf"));
        int asked = 0;
        // Stands in for the user pressing Cancel. The counter proves that the dialog was really
        // asked for, since a missing file alone could also mean that printing never began.
        AskSeam::queueDialog([&](QDialog&) {
            ++asked;
            return int(QDialog::Rejected);
        });
        PrintWithDialog(doc, printer, nullptr);
        QCOMPARE(asked, 1);
        QVERIFY(!QFile::exists(tmp.filePath("no.pdf")));
    }

    void pageSetupDialog()
    {
        PageSetup setup;
        // Bold for the header only, so that the two samples can be told apart by their fonts.
        setup.header.font.bold = true;
        PageSetupDialog form(setup, PrintDetails{}, kValues);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral("Ovix Pithbook - Print Page Setup"));
        // Margins out of range come back into it.
        auto* left = form.findChild<QSpinBox*>("edLeftMargin");
        // The spin box limits the value itself, so pageSetup() only sees margins within 0 to 600.
        left->setValue(700);
        QCOMPARE(left->value(), 600);
        form.findChild<QSpinBox*>("edTopMargin")->setValue(-5);
        QCOMPARE(form.pageSetup().topMarginMM, 0);
        // Samples: expanded with page numbers 0, each in its own font.
        auto* footerSample = form.findChild<QLabel*>("lblFooterSample");
        QCOMPARE(footerSample->text(), QStringLiteral("Page: 0 of 0"));
        QCOMPARE(form.findChild<QLabel*>("lblHeaderSample")->text(),
                 QStringLiteral("Pithbook - 15/03/24"));
        QVERIFY(form.findChild<QLabel*>("lblHeaderSample")->font().bold());
        QVERIFY(!footerSample->font().bold());
        QVERIFY(footerSample->alignment() & Qt::AlignHCenter);
        // The radio button must change the sample at once and also the number stored for the
        // alignment, where 2 is right.
        form.findChild<QRadioButton*>("rbFooterRight")->setChecked(true);
        QVERIFY(footerSample->alignment() & Qt::AlignRight);
        QCOMPARE(form.pageSetup().footer.alignment, 2);

        // Unticking the header greys out its controls and makes its text read-only.
        auto* show = form.findChild<QCheckBox*>("cbShowHeader");
        show->setChecked(false);
        auto* text = form.findChild<QLineEdit*>("edHeaderText");
        QVERIFY(text->isReadOnly());
        for (const char* name : {"bHeaderFont", "bHeaderColor", "bHeaderInsert"})
            QVERIFY(!form.findChild<QPushButton*>(name)->isEnabled());
        QVERIFY(!form.findChild<QRadioButton*>("rbHeaderLeft")->isEnabled());
        QVERIFY(!form.findChild<QLabel*>("lblHeaderSample")->isEnabled());
        show->setChecked(true);
        QVERIFY(!text->isReadOnly());
        QVERIFY(form.findChild<QPushButton*>("bHeaderInsert")->isEnabled());

        // The Insert menu puts a variable with a blank in place of the selection.
        text->setText("A xx B");
        // Selects the two letters "xx". The variable brings a blank of its own and the one before
        // B remains, hence two blanks in the result.
        text->setSelection(2, 2);
        auto* menu = form.findChild<QMenu*>("menuHeaderVariables");
        QStringList visible;
        // The menu may hold hidden entries too, so only the visible ones are compared. The index
        // used afterwards counts all entries.
        for (QAction* a : menu->actions())
            if (a->isVisible())
                visible << a->text();
        QCOMPARE(visible,
                 (QStringList{"Page number", "Page count", "Current date", "Current time"}));
        menu->actions()[1]->trigger();
        QCOMPARE(text->text(), QStringLiteral("A [PageCount]  B"));
        QCOMPARE(form.findChild<QLabel*>("lblHeaderSample")->text(), QStringLiteral("A 0  B"));

        // A font chosen for the footer changes the footer alone.
        QFont chosen("Sans");
        chosen.setPointSize(14);
        chosen.setItalic(true);
        // Queued before the click because the click asks for the font and waits for the answer.
        AskSeam::queueFont(chosen);
        form.findChild<QPushButton*>("bFooterFont")->click();
        QCOMPARE(form.pageSetup().footer.font.size, 14);
        QVERIFY(form.pageSetup().footer.font.italic);
        QVERIFY(!form.pageSetup().header.font.italic);

        // The colour is chosen beside the font.
        AskSeam::queueColor(QColor(Qt::red));
        form.findChild<QPushButton*>("bHeaderColor")->click();
        // Red is in the lowest byte of the stored number, while the sample's palette holds an
        // ordinary QColor.
        QCOMPARE(form.pageSetup().header.font.color, 0x0000FF);
        QCOMPARE(form.findChild<QLabel*>("lblHeaderSample")->palette().color(QPalette::WindowText),
                 QColor(Qt::red));
        QCOMPARE(form.pageSetup().footer.font.color, 0);

        // Details.
        form.findChild<QCheckBox*>("cbSource")->setChecked(true);
        // The author is ticked by default; adding the source sets the first and last flags.
        QCOMPARE(form.details(), (PrintDetails{true, false, false, false, true}));

        // Preview hands on what is on screen and leaves the dialog open.
        PageSetup handed;
        // The action gets the settings as they stand on screen, without the dialog being accepted,
        // and the dialog itself as parent for the preview window.
        form.setPreviewAction([&](const PageSetup& s, QWidget* parent) {
            handed = s;
            QCOMPARE(parent, &form);
        });
        form.findChild<QPushButton*>("MMButton5")->click();
        // Both values come from changes made earlier in this test: the left margin held at 600 and
        // the footer's 14 point font.
        QCOMPARE(handed.leftMarginMM, 600);
        QCOMPARE(handed.footer.font.size, 14);
        QVERIFY(form.isVisible());
    }
};

QTEST_MAIN(TestPrintWindows)
#include "tst_printwindows.moc"
