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
        QCOMPARE(entries(menu, true), (QStringList{"Copy Quote Text to Clipboard", "Cancel"}));
        for (QAction* a : menu->actions())
            if (a->text() == "Copy Quote Text to Clipboard")
                a->trigger();
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("\"Second\" - Seneca, Lucius\r\n\"First\" - Seneca, Lucius\r\n"));

        // With no row, nothing to copy.
        w.navigatorController()->focusFolder(w.session().db().folders.firstNode());
        Q_EMIT menu->aboutToShow();
        QVERIFY(!entries(menu, true).contains("Copy Quote Text to Clipboard"));
    }
};

QTEST_MAIN(TestContextMenus)
#include "tst_contextmenus.moc"
