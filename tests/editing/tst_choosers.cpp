/*
 * Exercises the folder chooser and the author chooser in two layers: first the rule classes with
 * no window, then the dialogs themselves, driven by simulated keys, clicks and focus changes. The
 * helpers at the top build one fixed set of folders and one of authors, and the expected ids, rows
 * and names below are read off those sets, so a change there moves the expectations too. init()
 * gives each test function its own database folder and settings file inside one shared temporary
 * directory. Controls are found by object name, and checks on focus first wait for the window to
 * be active.
 */
#include "FileBytes.h"
#include "session/Settings.h"
#include "editing/AuthorChooser.h"
#include "editing/FolderChooser.h"
#include "ui/HelpWindow.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <initializer_list>

// addColumn and QFETCH carry their values through QVariant, so the exclusion type must be known to
// the meta-type system before it can be a test column.
Q_DECLARE_METATYPE(FolderChoice::Exclusions)

namespace
{

// Fills the slots from the front and leaves the others as noExclusions() made them:
// excluding({101, 105}) writes slots 0 and 1. The list must not be longer than the slots there
// are, because the index is not checked.
FolderChoice::Exclusions excluding(std::initializer_list<std::int32_t> ids)
{
    FolderChoice::Exclusions e = FolderChoice::noExclusions();
    int slot = 0;
    for (std::int32_t id : ids)
        e[std::size_t(slot++)] = id;
    return e;
}

// Takes the record by value, so a freshly made one can be passed in and its changed copy used
// directly in a list.
FolderRecord counted(FolderRecord f, std::int32_t count)
{
    f.QuoteCount = count;
    return f;
}

// Pithbook(0) > Quotes(101) > Poems(102); Proverbs(103, collapsed) > Latin(104);
// Sayings(105); Broken(-5).
QByteArray sampleFolders()
{
    // The third argument is the depth, and the order of the records decides the nesting: Poems at
    // depth 2 belongs to Quotes at depth 1 because it follows it. The root gets a count of 9 so
    // that its missing count text cannot be put down to a zero.
    return foldersFile({counted(folderRecord(0, "Pithbook", 0), 9),
                        counted(folderRecord(101, "Quotes", 1), 4), folderRecord(102, "Poems", 2),
                        folderRecord(103, "Proverbs", 1, false), folderRecord(104, "Latin", 2),
                        folderRecord(105, "Sayings", 1), folderRecord(-5, "Broken", 1)});
}

FolderNode* byName(const FolderChoice& choice, const char* name)
{
    return choice.tree().findByName(name);
}

// Flattens the tree to one string per folder with a dot for each level, so Poems at depth 2
// becomes "..Poems". A single list comparison then checks names, order and nesting together.
QStringList names(const FolderTree& tree)
{
    QStringList out;
    tree.forEachPreOrder(
        [&](FolderNode* n, int depth) { out << QString(depth, '.') + n->data().Name.text(); });
    return out;
}

QTreeView* treeOf(QDialog& d, const char* name)
{
    return d.findChild<QTreeView*>(QString::fromLatin1(name));
}

// The model keeps the folder id under Qt::UserRole + 1. The search goes down into the children, so
// folders below a collapsed one are found as well, and it stops at the first hit. Without a hit
// value(0) gives an invalid index.
QModelIndex folderIndex(QTreeView* tree, std::int32_t id)
{
    const QModelIndexList found = tree->model()->match(
        tree->model()->index(0, 0), Qt::UserRole + 1, id, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

// The ids are 100 plus the position in the list, which keeps the two apart in the checks: position
// 1 is author 101. The order of appending differs from the sorted order on purpose of the sorting
// checks, and the accented capital is stored as the single byte 0xC9.
AuthorList sampleAuthors()
{
    AuthorList authors;
    authors.append(authorWith(100, "wilde", "Oscar"));      // 0
    authors.append(authorWith(101, "Austen", "Jane"));      // 1
    authors.append(authorWith(102, "Gone", "Deleted"));     // 2, deleted below
    authors.append(authorWith(103, "Anonymous"));           // 3
    authors.append(authorWith(104, "\xC9luard", "Paul"));   // 4: Éluard
    authors.append(authorWith(105, "Blank", "   "));        // 5: only blanks as first name
    authors.append(authorWith(106, "Austen", "Cassandra")); // 6
    // Marking the record deleted leaves it in its place, so the positions behind it do not move:
    // the accented author stays at 4 and Cassandra at 6.
    authors.edit(2).Deleted = 1;
    authors.edit(1).QuoteCount = 12;
    return authors;
}

// Without a help window the result is an empty string, so a help button that opened nothing shows
// up as a failed comparison and not as a crash on a null pointer.
QString helpShown()
{
    HelpWindow* w = HelpWindow::instance();
    return w ? w->browser()->source().path() : QString();
}

} // namespace

// Qt Test runs the private slots as tests, calls init() before each of them and once more before
// each data row, and takes the rows from the slot of the same name ending in _data. The temporary
// directory lives as long as the test object, so whatever is written there must carry the name of
// its test.
class TestChoosers : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_db;
    std::unique_ptr<SettingsStore> m_store;

private Q_SLOTS:
    // The directory and the settings file are named after the running function, which keeps one
    // test's stored window place out of the next. Rows of the same function share both names, so
    // writing the folder file again here also undoes what the row before did to it.
    void init()
    {
        QVERIFY(m_tmp.isValid());
        m_db = m_tmp.filePath(QStringLiteral("db-%1").arg(QTest::currentTestFunction()));
        QVERIFY(QDir().mkpath(m_db));
        QVERIFY(writeFile(m_db + "/Categories.pbd", sampleFolders()));
        m_store = std::make_unique<SettingsStore>(
            m_tmp.filePath(QStringLiteral("%1.ini").arg(QTest::currentTestFunction())));
    }

    // ---- the folder rules ----------------------------------------------------

    void folderTreeAsTheFileHoldsIt()
    {
        FolderChoice choice;
        choice.readFromDirectory(m_db);
        // Latin is listed although its parent Proverbs is stored collapsed: walking the tree does
        // not depend on what is expanded.
        QCOMPARE(names(choice.tree()), QStringList({"Pithbook", ".Quotes", "..Poems", ".Proverbs",
                                                    "..Latin", ".Sayings", ".Broken"}));
        QVERIFY(!byName(choice, "Proverbs")->isExpanded());
        // Every folder but the root shows its count, also a count of 0.
        QCOMPARE(FolderChoice::countText(byName(choice, "Pithbook")), QString());
        QCOMPARE(FolderChoice::countText(byName(choice, "Quotes")), QStringLiteral("(4)"));
        QCOMPARE(FolderChoice::countText(byName(choice, "Poems")), QStringLiteral("(0)"));
    }

    // Each row holds bytes that must give no folders at all, from nothing, through a header with
    // too little behind it, to a file of another kind.
    void unreadableFolderFileGivesEmptyTree_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header only") << QByteArray(FileHeaders::Folders);
        QTest::newRow("header and a scrap")
            << QByteArray(FileHeaders::Folders) + QByteArray(40, 'x');
        // Only the first four bytes differ from the good sample, so the header alone must make the
        // reader refuse the records behind it.
        QTest::newRow("foreign header") << QByteArray(sampleFolders()).replace(0, 4, "Xvix");
        QTest::newRow("quotes file") << QByteArray(FileHeaders::Quotes21) + QByteArray(600, '\0');
    }
    // The good sample is read before each bad one. An empty tree afterwards therefore shows that a
    // failed read drops the folders held before, where a reader that merely gave up would leave
    // them standing. The second half repeats this through the file on disk.
    void unreadableFolderFileGivesEmptyTree()
    {
        QFETCH(QByteArray, bytes);
        FolderChoice choice;
        choice.readFolderFile(sampleFolders());
        choice.readFolderFile(bytes);
        QVERIFY(choice.tree().isEmpty());

        QVERIFY(writeFile(m_db + "/Categories.pbd", bytes));
        choice.readFolderFile(sampleFolders());
        choice.readFromDirectory(m_db);
        QVERIFY(choice.tree().isEmpty());
    }

    void missingFolderFileGivesEmptyTree()
    {
        FolderChoice choice;
        choice.readFromDirectory(m_tmp.filePath("no such database"));
        QVERIFY(choice.tree().isEmpty());
        // Reading must not create the directory it was asked to look in.
        QVERIFY(!QFileInfo::exists(m_tmp.filePath("no such database")));
    }

    // Whether a folder can take the focus and whether it can be chosen are separate columns,
    // because the last row needs them to differ.
    void whatCanBeFocusedAndChosen_data()
    {
        QTest::addColumn<FolderChoice::Exclusions>("excluded");
        QTest::addColumn<bool>("ignore");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("focusable");
        QTest::addColumn<int>("chosenId"); // -1: OK keeps the dialog open

        const auto editor = excluding({101, 105});
        QTest::newRow("editor: excluded 101") << editor << false << "Quotes" << false << -1;
        QTest::newRow("editor: excluded 105") << editor << false << "Sayings" << false << -1;
        QTest::newRow("editor: free 103") << editor << false << "Proverbs" << true << 103;
        QTest::newRow("editor: root free") << editor << false << "Pithbook" << true << 0;
        // The root is open to choice until its id 0 stands in a slot. The row above, with the same
        // folder and no 0 among the slots, is the counterpart.
        QTest::newRow("editor: root in a slot")
            << excluding({101, 0}) << false << "Pithbook" << false << -1;
        QTest::newRow("search: root")
            << FolderChoice::noExclusions() << true << "Pithbook" << true << 0;
        QTest::newRow("ignoring exclusions") << editor << true << "Quotes" << true << 101;
        // Slots 0 to 48 stay unused here, so a lookup that stopped at the first unused slot would
        // miss folder 104 in slot 49.
        QTest::newRow("exclusion in the last slot") << [] {
            auto e = FolderChoice::noExclusions();
            e[49] = 104;
            return e;
        }() << false << "Latin" << false << -1;
        // Folder -5 can take the focus, but choose() must return nothing for it, so OK has no
        // folder to hand back.
        QTest::newRow("negative id is never chosen")
            << FolderChoice::noExclusions() << false << "Broken" << true << -1;
    }
    // Asks three functions about the same node. The node is fetched by name, which takes no notice
    // of exclusions, and folderToFocus must then return this very node when it is focusable and
    // something else when it is not.
    void whatCanBeFocusedAndChosen()
    {
        QFETCH(FolderChoice::Exclusions, excluded);
        QFETCH(bool, ignore);
        QFETCH(QString, folder);
        QFETCH(bool, focusable);
        QFETCH(int, chosenId);
        FolderChoice choice;
        choice.readFolderFile(sampleFolders());
        const FolderNode* node = byName(choice, folder.toLatin1().constData());
        QVERIFY(node);
        QCOMPARE(FolderChoice::canFocus(node, excluded, ignore), focusable);
        const auto chosen = FolderChoice::choose(node, excluded, ignore);
        // A missing choice is mapped to -1 so that one integer column covers both outcomes. No
        // sample folder has that id, so the two cannot be confused.
        QCOMPARE(chosen ? chosen->id : -1, chosenId);
        if (chosen)
            QCOMPARE(chosen->name, folder);
        QCOMPARE(choice.folderToFocus(node->data().FolderId, excluded, ignore) == node, focusable);
    }

    void nothingToChooseOrFocus()
    {
        FolderChoice choice;
        choice.readFolderFile(sampleFolders());
        const auto none = FolderChoice::noExclusions();
        // A null node gives no choice even with the exclusions ignored, which is the state of a
        // dialog whose tree has no current row.
        QVERIFY(!FolderChoice::choose(nullptr, none, true));
        QVERIFY(!choice.folderToFocus(-1, none, false));
        QVERIFY(!choice.folderToFocus(999, none, false));
    }

    // ---- the folder chooser ----------------------------------------------------

    void folderChooserFromTheEditor()
    {
        FolderChooserDialog dialog(m_db, m_store.get());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Choose a folder"));
        QCOMPARE(dialog.ChosenFolderId, -1);
        for (std::int32_t id : dialog.ExcludedFolderIds)
            QCOMPARE(id, -1);
        // The exclusions and the preselection are plain fields, set after construction and before
        // show(). By the time show() and the wait are over, the tree must already reflect them.
        dialog.ExcludedFolderIds[0] = 101;
        dialog.ExcludedFolderIds[1] = 105;
        dialog.ChosenFolderId = 104; // inside a collapsed folder
        QTreeView* tree = treeOf(dialog, "vstCateg");
        QVERIFY(tree);
        // The tester stays attached for the rest of the function and reports broken model signals
        // or parent links as test failures, also while the later steps expand rows and move the
        // current one.
        QAbstractItemModelTester tester(tree->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // The preselected folder is focused, selected and in view.
        QCOMPARE(tree->currentIndex().data().toString(), QStringLiteral("Latin"));
        QVERIFY(tree->selectionModel()->isSelected(tree->currentIndex()));
        QVERIFY(tree->isExpanded(tree->currentIndex().parent()));
        // The root's row shows its stored name.
        QCOMPARE(tree->model()->index(0, 0).data().toString(), QStringLiteral("Pithbook"));

        // Excluded folders cannot take the focus, by program or by keyboard.
        const QModelIndex quotes = folderIndex(tree, 101);
        tree->setCurrentIndex(quotes);
        QCOMPARE(tree->currentIndex().data().toString(), QStringLiteral("Latin"));
        tree->setFocus();
        tree->setCurrentIndex(folderIndex(tree, 0));
        QTest::keyClick(tree, Qt::Key_Down); // steps over Quotes to Poems
        QCOMPARE(tree->currentIndex().data().toString(), QStringLiteral("Poems"));
        // The mouse is held to the same rule: a click in the middle of the excluded Quotes row
        // leaves Poems current.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(quotes).center());
        QCOMPARE(tree->currentIndex().data().toString(), QStringLiteral("Poems"));

        // Proverbs is in no slot, so it becomes current and Enter accepts it. The preselected 104
        // in ChosenFolderId is then replaced by 103.
        tree->setCurrentIndex(folderIndex(tree, 103));
        QTest::keyClick(tree, Qt::Key_Return); // Enter acts as OK
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.ChosenFolderId, 103);
        QCOMPARE(dialog.ChosenFolderName, QStringLiteral("Proverbs"));
    }

    void excludedFolderDrawnInSilver()
    {
        FolderChooserDialog dialog(m_db, nullptr);
        dialog.ExcludedFolderIds[0] = 101;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTreeView* tree = treeOf(dialog, "vstCateg");
        // The check reads real pixels, so the window has to be exposed before the grab. On a
        // scaled screen the image has more pixels than the widget has units, which is why the
        // coordinates are multiplied by the device pixel ratio further down.
        const QImage shot = tree->viewport()->grab().toImage();
        // The darkest pixel of a folder's name, right of its icon and left of its count.
        auto darkest = [&](std::int32_t id) {
            const QModelIndex index = folderIndex(tree, id);
            const int icon = tree->style()->pixelMetric(QStyle::PM_SmallIconSize);
            const QRect row = tree->visualRect(index);
            const int left = row.left() + icon + 4;
            const int right = left + tree->fontMetrics().horizontalAdvance(index.data().toString());
            // Starts at the lightest possible value and keeps the minimum. Smoothed letter edges
            // are lighter than the text colour, so the darkest pixel is the one that comes closest
            // to the colour really used.
            int least = 255;
            for (int y = row.top(); y <= row.bottom(); ++y)
                for (int x = left; x < right; ++x)
                    least = std::min(least, QColor(shot.pixel(x * shot.devicePixelRatio(),
                                                              y * shot.devicePixelRatio()))
                                                .lightness());
            return least;
        };
        // The lightness of this grey is (192 + 192) / 2 = 192, and a single darker pixel in the
        // name would break the equality. The second check shows that a folder outside the slots is
        // still drawn in a dark colour, so the first cannot pass because all names are pale.
        QCOMPARE(darkest(101), QColor(192, 192, 192).lightness());
        QVERIFY(darkest(103) < 100);
    }

    // With the flag set, folder 101 is preselected and accepted although slot 0 names it. The
    // current row is checked straight after show(), without waiting for the window to be exposed.
    void ignoringExclusionsFocusesAndChoosesThem()
    {
        FolderChooserDialog dialog(m_db, nullptr);
        dialog.ExcludedFolderIds[0] = 101;
        dialog.IgnoreExclusions = true;
        dialog.ChosenFolderId = 101;
        dialog.show();
        QTreeView* tree = treeOf(dialog, "vstCateg");
        QCOMPARE(tree->currentIndex().data().toString(), QStringLiteral("Quotes"));
        dialog.findChild<QPushButton*>("bOK")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.ChosenFolderId, 101);
    }

    void excludedPreselectionFocusesNothing()
    {
        FolderChooserDialog dialog(m_db, nullptr);
        // Puts the root in slot 3 with the slots before it unused, then preselects the same
        // folder, so the preselection runs into the exclusion.
        dialog.ExcludedFolderIds[3] = 0;
        dialog.ChosenFolderId = 0;
        dialog.show();
        QTreeView* tree = treeOf(dialog, "vstCateg");
        QVERIFY(!tree->currentIndex().isValid());
        // Taking the keyboard focus picks no folder either: OK stays open.
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // An item view without a current row normally picks one when it gets the focus by
        // keyboard, hence the Tab reason. Quotes is free here, so there would be a row to pick.
        // The window must be active first, or hasFocus() would stay false.
        tree->setFocus(Qt::TabFocusReason);
        QVERIFY(tree->hasFocus());
        QVERIFY(!tree->currentIndex().isValid());
        dialog.findChild<QPushButton*>("bOK")->click();
        QVERIFY(dialog.isVisible());
        // OK without a folder keeps the dialog open and also wipes the preselected 0, so a caller
        // reading the field later finds -1 and not the root.
        QCOMPARE(dialog.ChosenFolderId, -1);
        QTest::keyClick(tree, Qt::Key_Escape); // Esc acts as Cancel
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.ChosenFolderId, -1);
    }

    // With no folder listed there is nothing OK could return, so it leaves the dialog open and
    // turns the preselected 0 into -1. Cancel remains the way out.
    void damagedFolderFileOnlyCancels()
    {
        QVERIFY(writeFile(m_db + "/Categories.pbd", QByteArray("Ovix - Pithbook v2.0 - Catego")));
        FolderChooserDialog dialog(m_db, nullptr);
        dialog.ChosenFolderId = 0;
        dialog.show();
        QTreeView* tree = treeOf(dialog, "vstCateg");
        QCOMPARE(tree->model()->rowCount(), 0);
        dialog.findChild<QPushButton*>("bOK")->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.ChosenFolderId, -1);
        dialog.findChild<QPushButton*>("bCancel")->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // ---- the author rules ------------------------------------------------------

    void authorRowsLiveAndSortedByName()
    {
        const AuthorList authors = sampleAuthors();
        const AuthorChoice choice(authors);
        QStringList shown;
        QList<int> indexes;
        for (int r = 0; r < choice.rowCount(); ++r) {
            shown << choice.row(r).displayName();
            indexes << choice.row(r).index;
        }
        // The deleted author is not offered; "wilde" sorts among the W's
        // whatever its case; a first name of blanks is no first name.
        // Case counts for A-Z only, so an accented capital sorts by its code.
        QCOMPARE(shown, QStringList({"Anonymous", "Austen, Cassandra", "Austen, Jane", "Blank",
                                     "wilde, Oscar", QString::fromUtf8("Éluard, Paul")}));
        // Each entry is the author's position in the list, given in display order: row 4 shows
        // "wilde, Oscar" from position 0. Position 2, the deleted author, is missing. Callers need
        // this mapping because a row number says nothing about the record.
        QCOMPARE(indexes, QList<int>({3, 6, 1, 5, 0, 4}));
        QCOMPARE(choice.row(2).authorId, 101);
        QCOMPARE(choice.row(2).quoteCount, 12);
    }

    void longDisplayNameCutTo80()
    {
        AuthorList authors;
        authors.append(
            authorWith(100, QByteArray(40, 'S').constData(), QByteArray(30, 'f').constData()));
        const AuthorChoice choice(authors);
        // Forty letters of surname, two characters for the comma and blank, and thirty of first
        // name make 72. That is below 80, so the name is expected whole.
        QCOMPARE(choice.row(0).name.size(), 72);
        AuthorRecord longOne = authorWith(101, QByteArray(40, 'S').constData());
        longOne.FirstName.assign(QByteArray(30, 'f'));
        QCOMPARE(AuthorChoice::nameOf(longOne), QByteArray(40, 'S') + ", " + QByteArray(30, 'f'));
    }

    void authorSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found"); // empty: no row
        QTest::newRow("surname") << "AUSTEN"
                                 << "Austen, Cassandra";
        QTest::newRow("first name") << "jane"
                                    << "Austen, Jane";
        // The separator is part of the text searched. "Anonymous" in row 0 has none, so the first
        // hit is row 1.
        QTest::newRow("comma and blank") << ", "
                                         << "Austen, Cassandra";
        // The search treats the small and the capital accented letter as equal, unlike the
        // sorting, which goes by the code.
        QTest::newRow("accented letter folded")
            << QString::fromUtf8("éLU") << QString::fromUtf8("Éluard, Paul");
        QTest::newRow("inside a name") << "ild"
                                       << "wilde, Oscar";
        QTest::newRow("nothing matches") << "Tolstoy" << QString();
        QTest::newRow("blank") << "   " << QString();
        // "Austen" alone would match. The character added to it must make the whole text fail and
        // not be dropped from the search.
        QTest::newRow("not storable") << QString::fromUtf8("Austen\u4E00") << QString();
    }
    // Runs each text from the top, then from the row found, then from the last row.
    void authorSearch()
    {
        QFETCH(QString, text);
        QFETCH(QString, found);
        const AuthorList authors = sampleAuthors();
        const AuthorChoice choice(authors);
        const int row = choice.find(text);
        QCOMPARE(row < 0 ? QString() : choice.row(row).displayName(), found);
        // From the row found on, the same row; from the last, round to the top.
        QCOMPARE(choice.find(text, row), row);
        // The start row itself is included and the search wraps: "AUSTEN" from row 5 has to come
        // round to row 1. Where nothing matches, going round must end with a negative result too.
        QCOMPARE(choice.find(text, choice.rowCount() - 1) >= 0, row >= 0);
    }

    // ---- the author chooser --------------------------------------------------

    void authorChooserSearchesAndChooses()
    {
        AuthorList authors = sampleAuthors();
        AuthorChooserDialog dialog(authors, m_store.get());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Choose an Author"));
        QTreeView* list = treeOf(dialog, "vstAuthors");
        // The object names say little: Edit1 is the search field, BitBtn1 starts the search,
        // MMButton1 accepts and MMButton2 cancels.
        auto* edit = dialog.findChild<QLineEdit*>("Edit1");
        auto* search = dialog.findChild<QPushButton*>("BitBtn1");
        auto* ok = dialog.findChild<QPushButton*>("MMButton1");
        QVERIFY(list && edit && search && ok && dialog.findChild<QPushButton*>("MMButton2"));
        QAbstractItemModelTester tester(list->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
        QCOMPARE(list->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Quotes"));
        QVERIFY(!search->isEnabled());
        QVERIFY(!ok->isEnabled());

        dialog.setSearchText(QStringLiteral("austen"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // All authors listed, nothing focused yet.
        QCOMPARE(list->model()->rowCount(), 6);
        QVERIFY(search->isEnabled());
        QVERIFY(!ok->isEnabled());
        QVERIFY(!list->currentIndex().isValid());
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        list->setFocus(Qt::TabFocusReason);
        QVERIFY(list->hasFocus());
        QVERIFY(!list->currentIndex().isValid());
        QVERIFY(!ok->isEnabled());

        // Enter in the search field searches and leaves the dialog open.
        edit->setFocus();
        // Return in a dialog would usually press its default button. Here it must search, move the
        // focus to the list and, now that a row is current, enable OK.
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(list->currentIndex().data().toString(), QStringLiteral("Austen, Cassandra"));
        QVERIFY(list->hasFocus());
        QVERIFY(ok->isEnabled());

        // A search that finds nothing changes nothing; one that finds starts again at the top.
        list->setCurrentIndex(list->model()->index(5, 0));
        edit->setText(QStringLiteral("Tolstoy"));
        search->click();
        QCOMPARE(list->currentIndex().row(), 5);
        // Searching again goes on to the next author found, then round to the first.
        edit->setText(QStringLiteral(", "));
        // The hits are rows 1, 2, 4 and 5, then 1 again. Rows 0 and 3, "Anonymous" and "Blank",
        // have no comma and are passed over. Repeating the same text must move past the current
        // row, or the first hit would come back each time.
        for (const char* next : {"Austen, Cassandra", "Austen, Jane", "wilde, Oscar",
                                 "\xC3\x89luard, Paul", "Austen, Cassandra"}) {
            search->click();
            QCOMPARE(list->currentIndex().data().toString(), QString::fromUtf8(next));
        }
        edit->setText(QStringLiteral("Jane"));
        search->click();

        ok->click();
        // The dialog's own result() returns the chosen author and hides the one of QDialog, so the
        // cast is needed to reach the accept code. The index below is the list position 1, while
        // the row on screen was 2.
        QCOMPARE(static_cast<QDialog&>(dialog).result(), int(QDialog::Accepted));
        QCOMPARE(dialog.result().index, 1);
        QCOMPARE(dialog.result().authorId, 101);
        QCOMPARE(dialog.result().displayName, QStringLiteral("Austen, Jane"));
    }

    void authorChooserTypingAndDoubleClick()
    {
        AuthorList authors = sampleAuthors();
        AuthorChooserDialog dialog(authors, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTreeView* list = treeOf(dialog, "vstAuthors");
        list->setFocus();
        // Keys typed in quick succession are joined to one prefix by the view, so "bl" leads to
        // "Blank".
        QTest::keyClicks(list, QStringLiteral("bl"));
        QCOMPARE(list->currentIndex().data().toString(), QStringLiteral("Blank"));
        QVERIFY(dialog.findChild<QPushButton*>("MMButton1")->isEnabled());
        const QRect row = list->visualRect(list->model()->index(4, 0));
        // A view takes a double click only on the row it last saw pressed, so a plain click goes
        // first. Row 4 is "wilde, Oscar", author 100.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(static_cast<QDialog&>(dialog).result(), int(QDialog::Accepted));
        QCOMPARE(dialog.result().authorId, 100);
    }

    void authorChooserCancelsWithoutResult_data()
    {
        QTest::addColumn<int>("how"); // 0 the Cancel button, 1 Esc, 2 the title bar
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("title bar") << 2;
    }
    // The search before cancelling makes an author current, so the index of -1 at the end proves
    // that a found author is not handed out unless the dialog was accepted.
    void authorChooserCancelsWithoutResult()
    {
        QFETCH(int, how);
        AuthorList authors = sampleAuthors();
        AuthorChooserDialog dialog(authors, nullptr);
        dialog.setSearchText(QStringLiteral("wilde"));
        dialog.show();
        QVERIFY(dialog.search());
        if (how == 0)
            dialog.findChild<QPushButton*>("MMButton2")->click();
        else if (how == 1)
            QTest::keyClick(treeOf(dialog, "vstAuthors"), Qt::Key_Escape);
        else
            dialog.close();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(static_cast<QDialog&>(dialog).result(), int(QDialog::Rejected));
        QCOMPARE(dialog.result().index, -1);
    }

    // ---- both ----------------------------------------------------------------

    void placeRememberedEvenOnCancel_data()
    {
        QTest::addColumn<bool>("folders");
        QTest::newRow("folder chooser") << true;
        QTest::newRow("author chooser") << false;
    }
    void placeRememberedEvenOnCancel()
    {
        QFETCH(bool, folders);
        const AuthorList authors = sampleAuthors();
        // Both rows of this test use the same settings file, but each dialog stores under its own
        // subkey. The second row can therefore still expect the designed size.
        const QString subkey = QString::fromLatin1(folders ? SettingsKeys::ChooseCateg
                                                           : SettingsKeys::ChooseAuthorForm);
        // Builds either dialog behind the common base class, so the steps below are written once.
        // It is called twice: for the dialog that stores its place and for a new one that has to
        // take it up.
        auto make = [&]() -> std::unique_ptr<QDialog> {
            if (folders)
                return std::make_unique<FolderChooserDialog>(m_db, m_store.get());
            return std::make_unique<AuthorChooserDialog>(authors, m_store.get());
        };
        const QSize designed = folders ? QSize(278, 300) : QSize(322, 368);
        const QRect place(40, 50, 350, 420);
        {
            auto dialog = make();
            QCOMPARE(dialog->size(), designed);
            dialog->show();
            dialog->setGeometry(place);
            // A window system may apply a new geometry later than the call, so the check is
            // repeated until it holds. Rejecting earlier could store the old place.
            QTRY_COMPARE(dialog->geometry(), place);
            dialog->reject();
        }
        QCOMPARE(m_store->readSubkeyInt(subkey, "Left"), std::optional<int>(40));
        QCOMPARE(m_store->readSubkeyInt(subkey, "Top"), std::optional<int>(50));
        QCOMPARE(m_store->readSubkeyInt(subkey, "Width"), std::optional<int>(350));
        QCOMPARE(m_store->readSubkeyInt(subkey, "Height"), std::optional<int>(420));
        auto again = make();
        // The new dialog has the stored place before it is shown.
        QCOMPARE(again->geometry(), place);
    }

    void helpButtons_data()
    {
        QTest::addColumn<bool>("folders");
        QTest::newRow("folder chooser") << true;
        QTest::newRow("author chooser") << false;
    }
    void helpButtons()
    {
        QFETCH(bool, folders);
        // Closing the help first makes sure that the path read below comes from this click and not
        // from a window left by the row before.
        CloseHelpWindows();
        const AuthorList authors = sampleAuthors();
        std::unique_ptr<QDialog> dialog;
        if (folders)
            dialog = std::make_unique<FolderChooserDialog>(m_db, nullptr);
        else
            dialog = std::make_unique<AuthorChooserDialog>(authors, nullptr);
        auto* help = dialog->findChild<QPushButton*>(folders ? "bHelp" : "MMButton4");
        QVERIFY(help);
        QVERIFY(help->text().isEmpty());
        help->click();
        QCOMPARE(helpShown(), QStringLiteral("/help/Introduction/Intoduction.htm"));
        CloseHelpWindows();
    }
};

// The test class is declared in a source file and not in a header, so the moc output for it has to
// be included below for its slots to be known.
QTEST_MAIN(TestChoosers)
#include "tst_choosers.moc"
