// The backups from the main window: made before changes to many quotations,
// restored through File > "Restore From Backup...".

#include "WindowFixture.h"
#include "session/Chance.h"
#include "import/BackupsDialog.h"
#include "session/Utilities.h"
#include "navigator/NavigatorController.h"
#include "navigator/NavigatorMoves.h"
#include "quotelist/QuoteListModel.h"
#include "quotelist/QuoteListView.h"
#include "storage/Backups.h"
#include "ui/Ask.h"
#include "ui/BackupPrompt.h"
#include "ui/Commands.h"
#include "ui/MessageDialog.h"

#include <QAction>
#include <QMenu>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

namespace
{
// "Folder 1" (101) with two quotations, "Empty" (102) with none.
void fillSample(Database& db)
{
    db.buildDefaultTree();
    db.AddFolderNode(db.folders.firstNode(), "Empty");
    db.authors.append(authorWith(100, "Seneca"));
    db.quotes.push_back(quoteWith("Life is long", 100, 101));
    db.quotes.push_back(quoteWith("Luck", 100, 101));
}
} // namespace

// Each case starts its own window over its own sample, queues the answers the command will ask
// for, triggers the menu action and then looks at the open database and at the list of backups.
class TestWindowBackups : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each case. Messages and dialogs are answered from queues filled by
    // the case, and the clock stands still at 9:00, so that the times backups are named after do
    // not depend on when the test runs.
    void init()
    {
        MessageSeam::reset();
        MessageSeam::setUnattended(true);
        AskSeam::reset();
        ChanceSeam::setNow(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    }
    // The clock is put back after each case, so a pinned time does not outlast the case that set
    // it.
    void cleanup() { ChanceSeam::reset(); }

    // Removing all quotations backs up first; the backup gives them back,
    // after a confirmation, and the open database is read again.
    void removeAllThenRestore()
    {
        WindowFixture f;
        Database db;
        fillSample(db);
        QVERIFY(f.start(db));
        MainWindow& w = *f.window;
        w.refreshStatus();
        // The answers are queued before trigger(), because the command asks its questions while it
        // runs and its result is checked straight after it returns.
        for (int i = 0; i < 3; ++i)
            MessageSeam::queueAnswer(MrYes);
        w.commands().action(Cmd::RemoveAllQuotes)->trigger();
        QCOMPARE(w.session().db().liveQuoteCount(), 0);
        QCOMPARE(Backups::ListBackups(f.databaseDir()).size(), std::size_t(1));
        // The emptied database has to be on disk as well: the backup made by the restore below is
        // expected to count 0 quotations.
        QVERIFY(w.saveDatabaseOrTell());

        // The restore's own backup is named a second later.
        ChanceSeam::setNow(QDateTime(QDate(2026, 3, 1), QTime(9, 0, 1)));
        QAction* restore = w.commands().action(Cmd::RestoreBackup);
        QVERIFY(restore->isEnabled());
        QVERIFY(w.findChild<QMenu*>("menuFile")->actions().contains(restore));
        QStringList shown;
        QString room;
        // This stands in for the user. The list and the label are copied out while the dialog
        // exists, since it can't be asked once trigger() has returned. The cast to a reference
        // throws if some other dialog comes up.
        AskSeam::queueDialog([&shown, &room](QDialog& d) {
            auto& form = dynamic_cast<BackupsDialog&>(d);
            for (int i = 0; i < form.list()->topLevelItemCount(); ++i)
                shown << form.list()->topLevelItem(i)->text(1);
            room = form.roomLabel()->text();
            return int(QDialog::Accepted);
        });
        MessageSeam::queueAnswer(MrYes);
        // The size is read before the restore, because the newest backup comes first in the list
        // and afterwards front() is the one the restore itself makes.
        const qint64 backupBytes = Backups::ListBackups(f.databaseDir()).front().bytes;
        restore->trigger();
        // One row for the one backup, with its count of quotations in the second column: the two
        // of the sample, not the 0 left after the removal.
        QCOMPARE(shown, QStringList{"2"});
        QVERIFY(backupBytes > 0);
        QVERIFY2(room.startsWith("Backups: 1, taking " + SizeInMB(backupBytes)), qPrintable(room));
        QCOMPARE(MessageSeam::log().last().kind, Confirmation);
        QCOMPARE(w.session().db().liveQuoteCount(), 2);
        const auto list = Backups::ListBackups(f.databaseDir());
        QCOMPARE(list.size(), std::size_t(2));
        QCOMPARE(list.front().quotations, 0); // the emptied database, kept in case

        // "No" at the confirmation changes nothing.
        AskSeam::queueDialog([](QDialog&) { return int(QDialog::Accepted); });
        // The dialog is accepted again and only the confirmation is refused. The list still holds
        // two backups afterwards, so the restore's own backup must not be made before the answer
        // is Yes.
        MessageSeam::queueAnswer(MrNo);
        restore->trigger();
        QCOMPARE(Backups::ListBackups(f.databaseDir()).size(), std::size_t(2));
        QCOMPARE(w.session().db().liveQuoteCount(), 2);
    }

    // Deleting a folder backs up only when quotations are filed in it.
    void deletingAFolderWithQuotations()
    {
        WindowFixture f;
        Database db;
        fillSample(db);
        QVERIFY(f.start(db));
        MainWindow& w = *f.window;
        NavigatorController* nav = w.navigatorController();
        // The delete command works on the focused folder, so the focus is moved before each of the
        // two deletes.
        nav->focusFolder(w.session().db().FindFolderNode(102));
        MessageSeam::queueAnswer(MrYes);
        w.commands().action(Cmd::FolderDelete)->trigger();
        QVERIFY(!w.session().db().FindFolderNode(102));
        QVERIFY(Backups::ListBackups(f.databaseDir()).empty());
        nav->focusFolder(w.session().db().FindFolderNode(101));
        MessageSeam::queueAnswer(MrYes);
        w.commands().action(Cmd::FolderDelete)->trigger();
        QVERIFY(!w.session().db().FindFolderNode(101));
        const auto list = Backups::ListBackups(f.databaseDir());
        QCOMPARE(list.size(), std::size_t(1));
        Database kept;
        // Reading the backup as a database shows it was made before the delete: the folder is
        // still in it although the open database has lost it.
        ReadDatabaseFiles(list.front().path, kept);
        QVERIFY(kept.FindFolderNode(101));
    }

    // Deleting or dragging away more than a few quotations backs up first,
    // even when today's backup exists; a few go without one.
    void deletingOrMovingManyBacksUpFirst()
    {
        WindowFixture f;
        Database db;
        fillSample(db);
        // Two quotations from the sample and these thirty make the 32 that the sums below start
        // from.
        for (int i = 0; i < 30; ++i)
            db.quotes.push_back(quoteWith("More " + QByteArray::number(i), 100, 101));
        QVERIFY(f.start(db));
        MainWindow& w = *f.window;
        w.session().db().quotes.edit(0).Rating = 5;
        QVERIFY(w.saveDatabaseOrTell()); // the day's backup, before the first change
        // The folder is listed anew at each call, so the counts compared below are those of that
        // moment.
        const auto backups = [&f] { return Backups::ListBackups(f.databaseDir()); };
        const std::size_t daily = backups().size();
        QCOMPARE(daily, std::size_t(1));
        w.navigatorController()->focusFolder(w.session().db().FindFolderNode(101));
        QuoteListView* list = w.quoteList();
        // Selects whole rows by number after dropping the old selection, which would otherwise be
        // deleted along with the new one.
        const auto selectRows = [list](int from, int count) {
            list->clearSelection();
            for (int r = from; r < from + count; ++r)
                list->selectionModel()->select(list->quoteModel()->index(r, 0),
                                               QItemSelectionModel::Select |
                                                   QItemSelectionModel::Rows);
        };

        // Exactly ManyQuotations is still "a few", so no backup is added. One more, in the next
        // step, is the smallest number that adds one.
        selectRows(0, int(ManyQuotations));
        MessageSeam::queueAnswer(MrYes); // "Delete"
        w.commands().action(Cmd::QuoteDelete)->trigger();
        QCOMPARE(w.session().db().liveQuoteCount(), 32 - int(ManyQuotations));
        QCOMPARE(backups().size(), daily);

        selectRows(0, int(ManyQuotations) + 1);
        MessageSeam::queueAnswer(MrYes);
        w.commands().action(Cmd::QuoteDelete)->trigger();
        QCOMPARE(backups().size(), daily + 1);
        QCOMPARE(backups().front().quotations, 32 - int(ManyQuotations)); // before the delete
        const int left = w.session().db().liveQuoteCount();
        // Were ManyQuotations 10, the counts would go from 32 to 22 and then to 11. The last step
        // needs more than ManyQuotations left over, so the sample has to grow if that constant
        // goes above 10.
        QCOMPARE(left, 32 - 2 * int(ManyQuotations) - 1);

        list->selectAll(); // all that is left, more than a few, onto "Empty"
        QVERIFY(left > int(ManyQuotations));
        const std::int32_t empty = w.session().db().FindFolderIdByName("Empty");
        // The drop signal is sent directly in place of a drag with the mouse. It carries only the
        // target folder; what moves is the selection in the list, so selectAll() has to come
        // first.
        Q_EMIT w.findChild<NavigatorMoves*>()->quotationsDropped(
            w.session().db().FindFolderNode(empty));
        QCOMPARE(backups().size(), daily + 2);
        QCOMPARE(w.session().db().QuotesInFolder(empty).size(), std::size_t(left));
    }

    void noBackupsYetIsTold()
    {
        WindowFixture f;
        Database db;
        fillSample(db);
        QVERIFY(f.start(db));
        // A disabled QAction ignores trigger(), so the window's status is brought up to date
        // before the command is used.
        f.window->refreshStatus();
        f.window->commands().action(Cmd::RestoreBackup)->trigger();
        QCOMPARE(MessageSeam::log().size(), 1);
        QVERIFY(MessageSeam::log().last().text.contains("has no backups yet"));
    }
};

QTEST_MAIN(TestWindowBackups)
#include "tst_windowbackups.moc"
