// The window's saves on a really full disk and with databases other programs
// have open: nothing on disk changes, the user is told, the window stays.

#include "FileBytes.h"
#include "SmallFileSystem.h"
#include "app/DatabaseCommands.h"
#include "app/MainWindow.h"
#include "session/Settings.h"
#include "navigator/NavigatorController.h"
#include "quotelist/QuoteListModel.h"
#include "quotelist/QuoteListView.h"
#include "storage/DatabaseLock.h"
#include "ui/MessageDialog.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace
{
// Each quotation is 500 times one letter, going through a to z and starting again at the 27th.
// Forty of them hold 20,000 bytes of text, which leaves a file system of 1 MiB plenty of room
// until it is filled on purpose.
void makeDatabase(const QString& dir, int quotes)
{
    QDir().mkpath(dir);
    Database db;
    db.buildDefaultTree();
    for (int i = 0; i < quotes; ++i)
        db.quotes.push_back(quoteWith(QByteArray(500, char('a' + i % 26))));
    QVERIFY(WriteDatabaseFiles(dir, db).ok());
}
} // namespace

// The window of each case is a member, so that cleanup() takes it down even when a failed check or
// a skip leaves the case early. A case whose data lives in a local directory or file system resets
// the window itself, before that local goes.
class TestWindowSaves : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // The window gets only a plain pointer to this store, so the store must outlive it. It is
    // declared first and therefore destroyed last, and cleanup() keeps the same order.
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<MainWindow> m_window;

    // Only constructs the window. Each case calls start() itself, because whether it succeeds is
    // part of what is tested.
    std::unique_ptr<MainWindow> makeWindow(const QString& dataDir)
    {
        MainWindowOptions options;
        options.dataDir = dataDir;
        options.store = m_store.get();
        return std::make_unique<MainWindow>(options);
    }

    // Gives an empty string when nothing was told, so a check on the text fails cleanly instead of
    // reading the last entry of an empty list.
    QString lastMessage() const
    {
        return MessageSeam::log().isEmpty() ? QString() : MessageSeam::log().last().text;
    }

private Q_SLOTS:
    // Settings go to a temporary directory, away from those of the person running the tests. The
    // directory serves all cases, so cleanup() removes the settings file to let the next case
    // begin with none.
    void init()
    {
        qputenv("XDG_CONFIG_HOME", m_config.filePath("config").toUtf8());
        m_store = std::make_unique<SettingsStore>(m_config.filePath("config/Pithbook.ini"));
        MessageSeam::reset();
        MessageSeam::setUnattended(true);
    }
    void cleanup()
    {
        m_window.reset();
        m_store.reset();
        QFile::remove(m_config.filePath("config/Pithbook.ini"));
    }

    void fullDisk()
    {
        // 1 << 20 is 1,048,576 bytes. A real mount is used so that the error comes from the system
        // itself, in its own words, which the checks below look for.
        SmallFileSystem fs(1 << 20);
        if (!fs.isMounted())
            QSKIP("mounting a small file system needs the super-user");
        const QString data = fs.filePath("Data/");
        makeDatabase(data + "Default", 40);
        makeDatabase(data + "Other", 1);
        m_window = makeWindow(data);
        MainWindow& w = *m_window;
        QVERIFY(w.start());
        w.show();
        // These go into memory only. They give each later save something it cannot write, and the
        // last close brings the file to 40 + 100 = 140 quotations.
        for (int i = 0; i < 100; ++i)
            w.session().db().quotes.push_back(quoteWith(QByteArray(1000, 'n')));
        const auto before = directoryContents(data + "Default");
        QVERIFY(fs.fill());

        // A folder renamed: the folder file is written at once.
        w.navigatorController()->focusFolder(w.session().db().folders.firstNode()->child(0));
        // Renaming opens a line editor inside the navigator. The name is typed and confirmed with
        // key events, and QTRY_VERIFY then lets the event loop run until the failed write has been
        // told.
        w.navigatorController()->renameFolder();
        auto* editor = w.navigator()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, "Renamed");
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!MessageSeam::log().isEmpty());
        QCOMPARE(MessageSeam::log().last().kind, Error);
        QVERIFY2(lastMessage().contains("Categories.pbd") &&
                     lastMessage().contains("No space left on device"),
                 qPrintable(lastMessage()));

        // Session end, switch and close: told each time, the window stays.
        w.saveForSessionEnd();
        QCOMPARE(MessageSeam::log().size(), 2);
        w.databases()->switchDatabase("Other");
        QCOMPARE(MessageSeam::log().size(), 3);
        QCOMPARE(w.session().CurrentDatabaseName(), QStringLiteral("Default"));
        // close() returns false when the window turns the close down, which it must do while its
        // changes are not on disk.
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QCOMPARE(MessageSeam::log().size(), 4);
        for (const auto& m : MessageSeam::log())
            QVERIFY2(m.text.contains("No space left on device"), qPrintable(m.text));
        // After four failed saves the files must be byte for byte what they were, with no
        // half-written or extra file beside them.
        QCOMPARE(directoryContents(data + "Default"), before);

        // With room again, the close saves everything.
        fs.unfill();
        QVERIFY(w.close());
        Database back;
        ReadDatabaseFiles(data + "Default", back);
        QCOMPARE(back.quotes.size(), std::size_t(140));
        QCOMPARE(back.folders.firstNode()->child(0)->data().Name.text(), QStringLiteral("Renamed"));
        m_window.reset(); // before its file system goes
    }

    // A change that cannot be written on a full disk is still a step: it and
    // its undo are told, nothing on disk changes, and once there is room
    // the files take what the window shows.
    void undoOnAFullDisk()
    {
        SmallFileSystem fs(1 << 20);
        if (!fs.isMounted())
            QSKIP("mounting a small file system needs the super-user");
        const QString data = fs.filePath("Data/");
        makeDatabase(data + "Default", 3);
        m_window = makeWindow(data);
        MainWindow& w = *m_window;
        QVERIFY(w.start());
        // Without the question before a delete, the message log holds nothing but the failed
        // writes, so its size can be checked as 1, 2 and 3.
        w.settings().WarnIfDeleting = false;
        w.navigatorController()->focusFolder(w.session().db().FindFolderNode(101));
        QuoteListView* list = w.quoteList();
        list->focusRow(0);
        // The delete takes the selected rows, so the first row is selected as well as focused.
        list->selectionModel()->select(list->quoteModel()->index(0, 0),
                                       QItemSelectionModel::ClearAndSelect |
                                           QItemSelectionModel::Rows);
        const auto before = directoryContents(data + "Default");
        QVERIFY(fs.fill());

        w.refreshStatus();
        w.commands().action(Cmd::QuoteDelete)->trigger();
        QCOMPARE(MessageSeam::log().size(), 1);
        QVERIFY2(lastMessage().contains("No space left on device"), qPrintable(lastMessage()));
        // Memory moves on although the disk does not: 3 quotations become 2 with the delete, 3
        // again with the undo and 2 with the redo. The folder's own count has to follow.
        QCOMPARE(w.session().db().liveQuoteCount(), 2);
        QCOMPARE(w.commands().action(Cmd::Undo)->text(), QStringLiteral("&Undo Delete Quotation"));

        w.refreshStatus();
        w.commands().action(Cmd::Undo)->trigger();
        QCOMPARE(MessageSeam::log().size(), 2);
        QCOMPARE(w.session().db().liveQuoteCount(), 3);
        QCOMPARE(w.session().db().FindFolderNode(101)->data().QuoteCount, 3);
        QCOMPARE(directoryContents(data + "Default"), before);

        w.refreshStatus();
        w.commands().action(Cmd::Redo)->trigger(); // the delete again, still no room
        QCOMPARE(MessageSeam::log().size(), 3);
        fs.unfill();
        // The last state in memory is the one after the redo, so the files now get 2 quotations
        // and a folder count of 2.
        QVERIFY(w.saveAll());
        Database back;
        ReadDatabaseFiles(data + "Default", back);
        QCOMPARE(back.liveQuoteCount(), 2);
        QCOMPARE(back.FindFolderNode(101)->data().QuoteCount, 2);
        m_window.reset(); // before its file system goes
    }

    // A database another program has open is not opened beside it: at start
    // the user is asked, and saying no ends the start without a database.
    void databaseInUseAtStart()
    {
        QTemporaryDir tmp;
        const QString data = tmp.filePath("Data/");
        makeDatabase(data + "Default", 1);
        DatabaseLock other;
        // The lock is taken by this test process itself, so the message about the other program
        // has to name this process's id.
        QCOMPARE(other.lock(data + "Default"), DatabaseLock::Outcome::Locked);

        MessageSeam::queueAnswer(MrNo);
        m_window = makeWindow(data);
        QVERIFY(!m_window->start());
        QCOMPARE(MessageSeam::log().size(), 1);
        QVERIFY(!MessageSeam::log()[0].unexpected);
        QVERIFY2(lastMessage().contains("\"Default\" is open in") &&
                     lastMessage().contains(QString::number(QCoreApplication::applicationPid())) &&
                     lastMessage().endsWith("Do you want to open another database?"),
                 qPrintable(lastMessage()));
        m_window.reset(); // ends without writing anything
        // A start that ended without a database must not leave a settings file behind either.
        QVERIFY(!QFileInfo::exists(m_config.filePath("config/Pithbook.ini")));
    }

    // A refused switch keeps the present database open and gives one warning. The same call
    // succeeds once the lock is let go, so the refusal leaves nothing behind that blocks a later
    // try.
    void switchToADatabaseInUse()
    {
        QTemporaryDir tmp;
        const QString data = tmp.filePath("Data/");
        makeDatabase(data + "Default", 1);
        makeDatabase(data + "Other", 1);
        DatabaseLock other;
        QCOMPARE(other.lock(data + "Other"), DatabaseLock::Outcome::Locked);
        m_window = makeWindow(data);
        QVERIFY(m_window->start());
        m_window->databases()->switchDatabase("Other");
        QCOMPARE(m_window->session().CurrentDatabaseName(), QStringLiteral("Default"));
        QCOMPARE(MessageSeam::log().size(), 1);
        QCOMPARE(MessageSeam::log()[0].kind, Warning);
        QVERIFY(lastMessage().contains("\"Other\" is open in"));

        other.unlock();
        m_window->databases()->switchDatabase("Other");
        QCOMPARE(m_window->session().CurrentDatabaseName(), QStringLiteral("Other"));
        // The window is a member and would outlive the temporary directory of this case, so it
        // goes first, while its files still exist.
        m_window.reset();
    }
};

QTEST_MAIN(TestWindowSaves)
#include "tst_windowsaves.moc"
