/*
 * Checks the zoom steps, text style, rendering and clipboard line of the preview pane, and the
 * folder and quotation counts of the status bar. Each test builds its own records, document or
 * folder tree in memory, so the tests share nothing and can run in any order. The rendering tests
 * let Render fill a QTextDocument and then read back its blocks, text and character formats.
 */
#include "FileBytes.h"
#include "quotelist/PreviewPane.h"
#include "quotelist/StatusCounts.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

namespace
{
// A cursor's charFormat() describes the character before it, hence the + 1. QTextCursor wants a
// non-const document, but nothing is changed through it here.
QTextCharFormat formatAt(const QTextDocument& doc, int position)
{
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(position + 1);
    return c.charFormat();
}
} // namespace

class TestPreview : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void zoomSteps()
    {
        // Steps are 20 wide: 100, 120, 140, 160, 180, 200. The upper limit stops a zoom already at
        // 1000 but does not clamp a step's result, so 990 becomes 1010.
        int zoom = 100;
        for (int i = 0; i < 5; ++i)
            zoom = PreviewPane::ZoomIn(zoom);
        QCOMPARE(zoom, 200);
        QCOMPARE(PreviewPane::ZoomIn(1000), 1000);
        QCOMPARE(PreviewPane::ZoomIn(990), 1010); // a stored value off the grid still moves
        QCOMPARE(PreviewPane::ZoomOut(20), 20);
        QCOMPARE(PreviewPane::ZoomOut(40), 20);
    }

    void styleFollowsTheQuotation_data()
    {
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("points");
        // Points are size * zoom / 100 without the fraction: 9 * 150 / 100 = 13.5 gives 13. 8 at
        // 40 would be 3, below the minimum of 4, and size 0 counts as 8.
        QTest::newRow("10 pt at 200") << 10 << 200 << 20;
        QTest::newRow("8 pt at 40 is raised to 4") << 8 << 40 << 4;
        QTest::newRow("default size") << 0 << 100 << 8;
        QTest::newRow("truncated") << 9 << 150 << 13;
    }
    void styleFollowsTheQuotation()
    {
        QFETCH(int, fontSize);
        QFETCH(int, zoom);
        QFETCH(int, points);
        QuoteRecord q = quoteWith("x");
        q.FontSize = fontSize;
        q.FontName.assign("Georgia");
        q.TextColor = 0x0000FF; // red as 0x00BBGGRR
        q.Italic = 1;
        const PreviewPane::TextStyle s = PreviewPane::StyleFor(&q, zoom);
        QCOMPARE(s.pointSize, points);
        QCOMPARE(s.family, QStringLiteral("Georgia"));
        QCOMPARE(s.color, QColor(255, 0, 0));
        QVERIFY(s.italic && !s.bold);
        QCOMPARE(PreviewPane::StyleFor(nullptr, 100).color, QColor(Qt::black));
    }

    void linesBecomeParagraphsAndMatchesAreMarked()
    {
        QTextDocument doc;
        // The record holds Windows-1252 bytes. The CR LF pair makes one new paragraph, and the
        // search ignores case for accented letters too, so "été" also marks "ÉTÉ" at positions 2
        // to 4.
        QuoteRecord q = quoteWith("L'\xC9T\xC9 est l\xE0.\r\nUn \xE9t\xE9 de plus");
        PreviewPane::Render(&doc, &q, 100, QString::fromUtf8("été"));
        QCOMPARE(doc.blockCount(), 2);
        QCOMPARE(doc.toPlainText(), QString::fromUtf8("L'ÉTÉ est là.\nUn été de plus"));
        QCOMPARE(PreviewPane::HighlightCount(&doc), 2);
        QCOMPARE(formatAt(doc, 2).background().color(), QColor(Qt::yellow));
        QCOMPARE(formatAt(doc, 2).foreground().color(), QColor(Qt::blue));
        QCOMPARE(formatAt(doc, 0).background().style(), Qt::NoBrush);
    }

    void searchTextIsTakenUntrimmed()
    {
        QTextDocument doc;
        QuoteRecord q = quoteWith("cat catalogue cat");
        PreviewPane::Render(&doc, &q, 100, QStringLiteral("cat "));
        // Only the occurrences followed by a space.
        QCOMPARE(PreviewPane::HighlightCount(&doc), 1);
        // Each Render replaces what the document held, so the earlier mark is gone.
        PreviewPane::Render(&doc, &q, 100, QString());
        QCOMPARE(PreviewPane::HighlightCount(&doc), 0);
        PreviewPane::Render(&doc, nullptr, 100, QStringLiteral("cat"));
        QVERIFY(doc.isEmpty());
    }

    void copyLine()
    {
        QCOMPARE(PreviewPane::CopyLine(quoteWith("To be.\r\nOr not."),
                                       QStringLiteral("Shakespeare, William")),
                 QStringLiteral("\"To be.\r\nOr not.\" - Shakespeare, William\r\n"));
    }

    void statusCountsWalkTheSubtree()
    {
        FolderTree tree;
        FolderNode* root = tree.insert(nullptr, folderRecord(0, "r", 0));
        FolderRecord a = folderRecord(101, "a", 0);
        a.QuoteCount = 3;
        FolderNode* na = tree.insert(root, a);
        FolderRecord a1 = folderRecord(102, "a1", 0);
        a1.QuoteCount = 4;
        tree.insert(na, a1);
        FolderRecord b = folderRecord(103, "b", 0);
        b.QuoteCount = 10;
        tree.insert(root, b);
        // The starting folder is left out of the folder count, but its own quotations are counted:
        // a gives 1 folder (a1) and 3 + 4 = 7 quotations.
        const StatusCounts all = CountFolderSubtree(root);
        QCOMPARE(all.folders, 3);
        QCOMPARE(all.quotes, 17);
        const StatusCounts ofA = CountFolderSubtree(na);
        QCOMPARE(ofA.folders, 1);
        QCOMPARE(ofA.quotes, 7);
        QCOMPARE(CountFolderSubtree(nullptr).quotes, 0);
        // 1572864 is 1.5 * 1024 * 1024.
        QCOMPARE(SizePanelText(1572864, QLocale(QLocale::English)),
                 QStringLiteral(" DB Size: 1.5 MB"));
    }
};

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
