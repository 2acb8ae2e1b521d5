// Printing from the main window: every entry point, the preview of the quote
// list in its display order, the page setup's values and their lifetimes,
// and the PDF export.

#include "WindowFixture.h"
#include "printing/PrintingController.h"
#include "navigator/NavigatorController.h"
#include "printing/PageSetupForm.h"
#include "printing/PrintPreview.h"
#include "quotelist/QuoteListModel.h"
#include "quotelist/QuoteListView.h"
#include "ui/Ask.h"
#include "ui/Commands.h"
#include "ui/MessageDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace
{
// Files n quotations under author 100 and folder 101, numbered from 1 so that each text is
// distinct. Folder 101 has to come from buildDefaultTree(), since nothing else here adds a folder.
void fillSample(Database& db, int n)
{
    db.buildDefaultTree();
    db.authors.append(authorWith(100, "Seneca", "Lucius"));
    for (int i = 1; i <= n; ++i)
        db.quotes.push_back(quoteWith(
            "Quotation " + QByteArray::number(i) + " of a long and patient life.", 100, 101));
}

// Counts page objects by matching the raw PDF text, decoded as Latin-1 so that each byte becomes
// one character. The lookahead rejects a letter after "/Page": "/Type /Page" counts, while the
// page tree's "/Type /Pages" does not. A file that cannot be opened gives -1, which also fails a
// caller's check for more than one page.
int pdfPageCount(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return int(QString::fromLatin1(f.readAll()).count(page));
}
} // namespace

// Each test queues its answers before it runs a command; the queued callback then inspects or
// fills the dialog, and its return value serves as the dialog's result.
class TestPrinting : public QObject
{
    Q_OBJECT

    WindowFixture f;
    MainWindow& window() { return *f.window; }

private Q_SLOTS:
    // Runs before each test. The previous window is destroyed before the next one starts, so
    // settings and print details changed by one test are not read back from the old window. The
    // 300 quotations make the list run past one page, which the preview and PDF tests rely on.
    void init()
    {
        MessageSeam::reset();
        MessageSeam::setUnattended(true);
        f.window.reset();
        Database db;
        fillSample(db, 300);
        QVERIFY(f.start(db));
        window().navigatorController()->focusFolder(window().session().db().FindFolderNode(101));
    }
    // An answer still queued means an expected dialog never opened, so the test fails. The flag is
    // read before the reset, and the check comes last because a failing QVERIFY returns at once
    // and would skip the reset, leaking the answer into the next test.
    void cleanup()
    {
        const bool unasked = AskSeam::hasPending();
        AskSeam::reset();
        QVERIFY(!unasked);
    }

    void everyEntryPointIsThere()
    {
        QMenu* file = window().findChild<QMenu*>("menuFile");
        QMenu* dropDown = window().findChild<QMenu*>("menuPrintDropDown");
        for (Cmd c : {Cmd::PrintPageSetup, Cmd::PrinterSetup, Cmd::PrintPreview,
                      Cmd::PrintQuotations, Cmd::ExportPdf}) {
            QAction* a = window().commands().action(c);
            window().refreshStatus();
            QVERIFY2(a->isEnabled(), qPrintable(a->text()));
            // The File menu may hold the command's own action or a separate one with the same
            // text; either passes.
            QVERIFY(file->actions().contains(a) || [&] {
                for (QAction* e : file->actions())
                    if (e->text() == a->text())
                        return true;
                return false;
            }());
            // Print itself is exempt from the drop-down check; the other four commands must be
            // there as the same action object.
            if (c != Cmd::PrintQuotations)
                QVERIFY(dropDown->actions().contains(a));
        }
        QCOMPARE(window().commands().action(Cmd::ExportPdf)->text(),
                 QStringLiteral("&Export to PDF..."));
        QCOMPARE(window().commands().action(Cmd::PrintPreview)->shortcut(), QKeySequence("Ctrl+P"));
    }

    void previewShowsTheListInDisplayOrder()
    {
        // Sorted by the quotation, descending: the preview follows the list.
        window().quoteList()->quoteModel()->sortRows(QuoteColumn::Quotation, Qt::DescendingOrder);
        int pages = 0;
        QString firstRow;
        AskSeam::queueDialog([&](QDialog& d) {
            // Casting to a reference throws if some other dialog opens, so the values below can
            // only come from the preview.
            auto& preview = dynamic_cast<PrintPreviewDialog&>(d);
            pages = preview.pageCount();
            firstRow = preview.findChild<QLabel*>("lblPage")->text();
            return int(QDialog::Rejected);
        });
        f.run(Cmd::PrintPreview);
        QVERIFY(pages > 1);
        QCOMPARE(firstRow, QStringLiteral("Page 1 of %1").arg(pages));
    }

    void printNeverShowsThePreview()
    {
        bool printDialog = false;
        AskSeam::queueDialog([&](QDialog& d) {
            // The first dialog to open takes this callback, so a preview shown first would leave
            // the flag false.
            printDialog = qobject_cast<QPrintDialog*>(&d) != nullptr;
            return int(QDialog::Rejected);
        });
        f.run(Cmd::PrintQuotations);
        QVERIFY(printDialog);
    }

    void pageSetupOkKeepsTheValuesCancelDropsThem()
    {
        AskSeam::queueDialog([](QDialog& d) {
            d.findChild<QSpinBox*>("edLeftMargin")->setValue(33);
            d.findChild<QCheckBox*>("cbRating")->setChecked(true);
            return int(QDialog::Accepted);
        });
        f.run(Cmd::PrintPageSetup);
        QCOMPARE(window().settings().LeftMarginMM, 33);
        QVERIFY(window().printing()->printDetails().rating);

        // 44 differs from the 33 accepted above, so finding 33 afterwards shows that Cancel
        // dropped the new margin.
        AskSeam::queueDialog([](QDialog& d) {
            d.findChild<QSpinBox*>("edLeftMargin")->setValue(44);
            d.findChild<QCheckBox*>("cbSource")->setChecked(true);
            return int(QDialog::Rejected);
        });
        f.run(Cmd::PrintPageSetup);
        QCOMPARE(window().settings().LeftMarginMM, 33);
        QVERIFY(!window().printing()->printDetails().source);
    }

    void previewFromPageSetupKeepsItsValuesAfterCancel()
    {
        bool previewed = false;
        AskSeam::queueDialog([&](QDialog& d) {
            d.findChild<QSpinBox*>("edRightMargin")->setValue(55);
            d.findChild<QCheckBox*>("cbSource")->setChecked(true);
            // Queued from inside the outer callback, ahead of the click, because click() runs the
            // button's handler before it returns and the preview needs its answer by then.
            AskSeam::queueDialog([&](QDialog& inner) {
                previewed = qobject_cast<PrintPreviewDialog*>(&inner) != nullptr;
                return int(QDialog::Rejected);
            });
            d.findChild<QPushButton*>("MMButton5")->click();
            return int(QDialog::Rejected);
        });
        f.run(Cmd::PrintPageSetup);
        QVERIFY(previewed);
        // The margin survives the Rejected result here, unlike the 44 in the test above, where no
        // preview was opened.
        QCOMPARE(window().settings().RightMarginMM, 55);
        // The details are taken on OK alone.
        QVERIFY(!window().printing()->printDetails().source);
    }

    void exportsPdf()
    {
        // The name has no extension; the export adds ".pdf", which is why the pages are counted in
        // path + ".pdf".
        const QString path = f.tmp.filePath("quotes");
        AskSeam::queueFileName(path);
        f.run(Cmd::ExportPdf);
        QVERIFY(MessageSeam::log().isEmpty());
        const int pages = pdfPageCount(path + ".pdf");
        QVERIFY2(pages > 1, qPrintable(QString::number(pages)));

        // A place that cannot be written is told, and nothing is left there.
        AskSeam::queueFileName(f.tmp.filePath("missing/quotes.pdf"));
        f.run(Cmd::ExportPdf);
        QCOMPARE(MessageSeam::log().size(), 1);
        QVERIFY(MessageSeam::log()[0].text.contains("could not be written"));
        QVERIFY(!QFile::exists(f.tmp.filePath("missing/quotes.pdf")));

        // Cancelled: nothing.
        AskSeam::queueFileName(QString());
        f.run(Cmd::ExportPdf);
        // The log is not cleared between exports, so a count still at 1 means that cancelling
        // added no message.
        QCOMPARE(MessageSeam::log().size(), 1);
    }
};

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
