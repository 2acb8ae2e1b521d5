#pragma once

// A main window over a database of the test's making, with its settings and
// data in a temporary directory of its own.

#include "FileBytes.h"
#include "app/MainWindow.h"
#include "navigator/NavigatorController.h"
#include "quotelist/QuoteListModel.h"
#include "quotelist/QuoteListView.h"
#include "session/Settings.h"
#include "storage/DatabaseDir.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

struct WindowFixture {
    QTemporaryDir tmp;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<MainWindow> window;

    QString databaseDir() const { return tmp.filePath(QStringLiteral("Data/Default")); }

    // Writes `db` as the Default database and starts a window on it; false
    // when the database could not be written or the window did not start.
    bool start(const Database& db)
    {
        qputenv("XDG_CONFIG_HOME", tmp.filePath(QStringLiteral("config")).toUtf8());
        QDir().mkpath(databaseDir());
        if (!WriteDatabaseFiles(databaseDir(), db).ok())
            return false;
        store =
            std::make_unique<SettingsStore>(tmp.filePath(QStringLiteral("config/Pithbook.ini")));
        MainWindowOptions options;
        options.dataDir = tmp.filePath(QStringLiteral("Data/"));
        options.store = store.get();
        window = std::make_unique<MainWindow>(options);
        return window->start();
    }

    // The navigator's focus on folder `id`, its quotations listed.
    void focusFolder(std::int32_t id)
    {
        window->navigatorController()->focusFolder(window->session().db().FindFolderNode(id));
        window->refreshStatus();
    }

    // The window shown and active, with the keyboard focus in `widget` (the
    // clipboard commands act where the focus is).
    void focusWidget(QWidget* widget)
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        widget->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), widget);
        window->refreshStatus();
    }

    // The rows of these quotations selected in the list, the first focused.
    void selectQuotes(std::initializer_list<int> quotes)
    {
        QuoteListView* list = window->quoteList();
        list->focusRow(list->quoteModel()->rowOfQuote(*quotes.begin()));
        QItemSelection rows;
        for (const int quote : quotes) {
            const int row = list->quoteModel()->rowOfQuote(quote);
            rows.select(list->quoteModel()->index(row, 0), list->quoteModel()->index(row, 0));
        }
        list->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    }

    // Carries out a command as its menu entry would, once the window has
    // brought its commands up to date; it must be enabled.
    void run(Cmd command)
    {
        window->refreshStatus();
        QAction* a = window->commands().action(command);
        QVERIFY(a->isEnabled());
        a->trigger();
    }
};
