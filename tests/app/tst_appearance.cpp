// The colour themes and the two views of the main window.

#include "WindowFixture.h"
#include "ui/Commands.h"
#include "ui/MessageDialog.h"
#include "ui/Theme.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QSplitter>
#include <QTest>
#include <QTreeView>

class TestAppearance : public QObject
{
    Q_OBJECT

    WindowFixture f;
    TMain& w() { return *f.window; }
    void run(Cmd command)
    {
        w().RefreshStatus();
        w().commands().action(command)->trigger();
    }
    QList<RangeBar*> rangeBars() { return w().findChildren<RangeBar*>(); }

private Q_SLOTS:
    void init()
    {
        MessageSeam::reset();
        MessageSeam::setUnattended(true);
        f.window.reset();
        Database db;
        db.buildDefaultTree();
        for (int i = 0; i < 80; ++i)
            db.AddFolderNode(db.folders.firstNode(), QByteArray("Folder ") + QByteArray::number(i));
        QVERIFY(f.start(db));
        w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
        w().navigator()->expandAll();
    }

    void themesSwitchRangeBarsAndColours()
    {
        QCOMPARE(rangeBars().size(), 4);
        run(Cmd::ThemeStandard);
        QCOMPARE(w().settings().PithTheme, 0);
        for (RangeBar* bar : rangeBars())
            QVERIFY(bar->isHidden());
        QCOMPARE(w().navigator()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCOMPARE(w().palette().color(QPalette::Window),
                 QApplication::palette().color(QPalette::Window));

        run(Cmd::ThemeBlue);
        QCOMPARE(w().settings().PithTheme, 1);
        QVERIFY(w().commands().action(Cmd::ThemeBlue)->isChecked());
        for (RangeBar* bar : rangeBars())
            QVERIFY(!bar->isHidden());
        QCOMPARE(w().navigator()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(w().palette().color(QPalette::Window), QColor(0xC8, 0xD0, 0xE0));

        // The folder tree's bar follows its scrolling, and scrolls it when moved.
        RangeBar* bar = w().findChild<RangeBar*>("vstRangeBar");
        QVERIFY(bar);
        QTRY_VERIFY(bar->maximum() > 0);
        w().navigator()->verticalScrollBar()->setValue(5);
        QCOMPARE(bar->value(), 5);
        bar->setValue(9);
        QCOMPARE(w().navigator()->verticalScrollBar()->value(), 9);
    }

    void dialogsTakeTheColoursWhenShown()
    {
        run(Cmd::ThemeBlue);
        QDialog dialog(&w());
        dialog.show();
        QCOMPARE(dialog.palette().color(QPalette::Window), QColor(0xC8, 0xD0, 0xE0));
        dialog.hide();
        run(Cmd::ThemeStandard);
        dialog.show();
        QCOMPARE(dialog.palette().color(QPalette::Window),
                 QApplication::palette().color(QPalette::Window));
        // An open dialog other than the search window keeps its colours
        // until it is shown again.
        run(Cmd::ThemeBlue);
        QCOMPARE(dialog.palette().color(QPalette::Window),
                 QApplication::palette().color(QPalette::Window));
        dialog.hide();
        dialog.show();
        QCOMPARE(dialog.palette().color(QPalette::Window), QColor(0xC8, 0xD0, 0xE0));
    }

    void switchingViewsKeepsEachViewsPlace()
    {
        PithbookSettings& s = w().settings();
        s.LastVstHeight = 0; // no size yet: half the height
        w().resize(700, 500);
        QTest::qWait(50);
        const QRect horizontal = w().geometry();
        auto* split = w().findChild<QSplitter*>("Splitter1");
        const int sideWidth = split->sizes().value(0);

        run(Cmd::SwitchView);
        QCOMPARE(s.ViewButtontag, 1);
        QCOMPARE(split->orientation(), Qt::Vertical);
        QCOMPARE(w().commands().action(Cmd::SwitchView)->text(),
                 QStringLiteral("Switch to Horizontal Normal View"));
        QTest::qWait(50);
        QCOMPARE(s.LastHClientWidth, horizontal.width());
        QCOMPARE(s.LastVstWidth, sideWidth);

        run(Cmd::SwitchView);
        QCOMPARE(s.ViewButtontag, 0);
        QCOMPARE(split->orientation(), Qt::Horizontal);
        QTest::qWait(50);
        QCOMPARE(w().geometry().size(), horizontal.size());
        QVERIFY(std::abs(split->sizes().value(0) - sideWidth) <= 1 ||
                split->sizes().value(0) == split->width() / 3);
    }
};

QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
