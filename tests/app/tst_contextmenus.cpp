// The context menus of the main window's panes: their entries carry out the
// commands of the command map and share their enabled state.

#include "FileBytes.h"
#include "app/MainWindow.h"
#include "app/core/Settings.h"
#include "navigator/NavigatorController.h"
#include "quotelist/QuoteListView.h"
#include "ui/Commands.h"
#include "ui/MessageDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include "quotelist/QuoteListModel.h"

class TestContextMenus : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;

    static QStringList entries(QMenu* menu, bool enabledOnly)
    {
        QStringList out;
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->isVisible() && (!enabledOnly || a->isEnabled()))
                out << a->text();
        return out;
    }

private Q_SLOTS:
    void quoteListMenu()
    {
        qputenv("XDG_CONFIG_HOME", m_tmp.filePath("config").toUtf8());
        MessageSeam::setUnattended(true);
        Database db;
        db.buildDefaultTree();
        db.authors.append(authorWith(100, "Seneca", "Lucius"));
        db.quotes.push_back(quoteWith("Second", 100, 101));
        db.quotes.push_back(quoteWith("First", 100, 101));
        QDir().mkpath(m_tmp.filePath("Data/Default"));
        QVERIFY(WriteDatabaseFiles(m_tmp.filePath("Data/Default"), db).ok());
        SettingsStore store(m_tmp.filePath("config/Pithbook.ini"));
        MainWindowOptions options;
        options.dataDir = m_tmp.filePath("Data/");
        options.store = &store;
        TMain w(options);
        QVERIFY(w.start());
        w.navigatorController()->focusFolder(w.session().db().FindFolderNode(101));

        auto* menu = w.quoteList()->findChild<QMenu*>("menuQuoteList");
        QVERIFY(menu);
        QCOMPARE(w.quoteList()->contextMenuPolicy(), Qt::CustomContextMenu);
        QCOMPARE(
            entries(menu, false),
            (QStringList{"Add a New Quote", "Edit Selected Quote Details",
                         "Delete Selected Quote(s)", "Change Icon of Selected", "Mark as No Icon",
                         "Rated As", "Change Font Size and Style of Quote", "Change Text Color...",
                         "Remove Custom Color", "Remove Font Style", "Select All", "Deselect All",
                         "Copy Quote Text to Clipboard", "Cancel"}));
        auto* icons = menu->findChild<QMenu*>("menuQuoteIcons");
        QCOMPARE(icons->actions().size(), 22);
        QCOMPARE(icons->actions().last()->text(), QStringLiteral("Hot icon 20"));
        auto* ratings = menu->findChild<QMenu*>("menuQuoteRatings");
        QCOMPARE(ratings->actions().last()->text(), QStringLiteral("100%"));

        // Only what is built is offered; the rest is there, disabled.
        w.quoteList()->selectAll();
        Q_EMIT menu->aboutToShow();
        QCOMPARE(entries(menu, true),
                 (QStringList{"Change Icon of Selected", "Mark as No Icon", "Rated As",
                              "Remove Custom Color", "Remove Font Style", "Select All",
                              "Deselect All", "Copy Quote Text to Clipboard", "Cancel"}));
        for (QAction* a : menu->actions())
            if (a->text() == "Copy Quote Text to Clipboard")
                a->trigger();
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("\"Second\" - Seneca, Lucius\r\n\"First\" - Seneca, Lucius\r\n"));

        // Icons and ratings from the submenus, for the selected rows only.
        QuoteListView* list = w.quoteList();
        list->focusRow(1); // the second row alone: "First"
        const int second = list->quoteModel()->quoteIndex(1);
        const int first = list->quoteModel()->quoteIndex(0);
        w.session().db().TreeModified = false;
        const auto pick = [&](const char* submenu, const QString& text) {
            for (QAction* a : menu->findChild<QMenu*>(submenu)->actions())
                if (a->text() == text)
                    return a->trigger();
            QFAIL(qPrintable("no entry " + text));
        };
        pick("menuQuoteIcons", "Hot icon 3");
        QCOMPARE(w.session().db().quotes[second].IconIndex, 3);
        QCOMPARE(w.session().db().quotes[first].IconIndex, 0);
        QCOMPARE(w.settings().LastHotIcon, 3);
        QVERIFY(w.session().db().TreeModified);
        pick("menuQuoteIcons", "None");
        QCOMPARE(w.session().db().quotes[second].IconIndex, -1);
        QCOMPARE(w.settings().LastHotIcon, 3);
        pick("menuQuoteRatings", "0%");
        QCOMPARE(w.session().db().quotes[second].Rating, 0);
        pick("menuQuoteRatings", "Unrated");
        QCOMPARE(w.session().db().quotes[second].Rating, -1);
        // The "Icon" header's menu sets icons too.
        auto* header = list->findChild<QMenu*>("menuIconHeader");
        QVERIFY(header);
        QCOMPARE(header->actions().last()->text(), QStringLiteral("Cancel"));
        header->actions().at(4)->trigger(); // "Hot icon 3"
        QCOMPARE(w.session().db().quotes[second].IconIndex, 3);
        header->actions().last()->trigger(); // Cancel changes nothing
        QCOMPARE(w.session().db().quotes[second].IconIndex, 3);

        // Styles: removing the font keeps the colour; removing the colour keeps the font.
        TQuoteNodeData& q = w.session().db().quotes[second];
        q.FontName.assign("Arial");
        q.FontSize = 14;
        q.Bold = 1;
        q.TextColor = 0x0000FF;
        w.commands().action(Cmd::QuoteRemoveStyle)->trigger();
        QVERIFY(q.FontName.isEmpty() && q.FontSize == 0 && q.Bold == 0);
        QCOMPARE(q.TextColor, 0x0000FF);
        w.commands().action(Cmd::QuoteRemoveColor)->trigger();
        QCOMPARE(q.TextColor, 0);

        w.commands().action(Cmd::SelectAll)->trigger();
        QCOMPARE(int(list->selectedRows().size()), 2);
        w.commands().action(Cmd::DeselectAll)->trigger();
        QVERIFY(list->selectedRows().empty());
        w.RefreshStatus();
        QVERIFY(!w.commands().action(Cmd::QuoteRemoveStyle)->isEnabled()); // nothing selected

        // With no row, nothing to copy.
        w.navigatorController()->focusFolder(w.session().db().folders.firstNode());
        Q_EMIT menu->aboutToShow();
        QVERIFY(!entries(menu, true).contains("Copy Quote Text to Clipboard"));
    }
};

QTEST_MAIN(TestContextMenus)
#include "tst_contextmenus.moc"
