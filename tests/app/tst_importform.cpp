// The import window on its own (the grid, the field menu, OK without a
// mapping, Cancel during an import) and through the main window's File
// menu, from the file dialog to the files on disk and the panes.

#include "editing/FolderChooser.h"
#include "WindowFixture.h"
#include "import/ImportForm.h"
#include "navigator/NavigatorController.h"
#include "quotelist/QuoteListModel.h"
#include "quotelist/QuoteListView.h"
#include "ui/Ask.h"
#include "ui/Commands.h"
#include "ui/MessageDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace
{

// Adds folder 103 under folder 101, with one author and one quotation, to the default tree. The
// quotation "Old" by Hugo in Poems is also the row that the main window import below must
// recognise as a duplicate, so its text, author and folder have to agree with that sheet.
void fillSample(Database& db)
{
    db.buildDefaultTree();
    db.AddFolderNode(db.FindFolderNode(101), "Poems"); // 103
    AuthorRecord hugo = authorWith(100, "Hugo", "Victor");
    hugo.QuoteCount = 1;
    db.authors.append(hugo);
    db.quotes.push_back(quoteWith("Old", 100, 103));
}

// The header of `column` clicked and the menu entry of `code` chosen, as a
// person does it.
void chooseField(ImportWindow& form, int column, int code)
{
    // The click is handed to the window's own header handler. The menu may come up only after
    // events have run, so the wait below comes before the search for the entry.
    form.vstHeaderClick(column);
    QMenu* menu = form.fieldMenu();
    QTRY_VERIFY(menu->isVisible());
    QAction* entry = nullptr;
    // Both the main menu and its Special submenu are searched. Separators and entries that open a
    // submenu are passed over because an action without data reads as 0 and would match a field
    // code of 0.
    for (QMenu* m : {menu, menu->findChild<QMenu*>("menuSpecial")})
        for (QAction* a : m->actions())
            if (a->data().toInt() == code && !a->isSeparator() && !a->menu())
                entry = a;
    QVERIFY(entry);
    entry->trigger();
    // Triggering an action from code does not close the menu as a real click would, so it is
    // hidden here. Otherwise the next call would find it still visible and pass its wait too
    // early.
    menu->hide();
}

// Each record covers two physical lines, because its text holds a line break inside the quotes,
// and its author holds a comma inside the quotes. Record 10, for example, is by "Author 1, A" and
// goes to Folder 2. Nine authors and four folders come round again and again, so the import has to
// reuse what it has just made.
QByteArray manyLines(int n)
{
    QByteArray text = "Text,Author,Folder\n";
    for (int i = 0; i < n; ++i)
        text += "\"Quote " + QByteArray::number(i) + ",\nsecond line\",\"Author " +
                QByteArray::number(i % 9) + ", A\",Folder " + QByteArray::number(i % 4) + "\n";
    return text;
}

} // namespace

// The temporary directory lives as long as the test object and is shared by its tests, so each
// test uses file names of its own. No test may create missing.csv, which has to stay absent.
class TestImportForm : public QObject
{
    Q_OBJECT
    QTemporaryDir tmp;

    QString file(const char* name, const QByteArray& bytes)
    {
        const QString path = tmp.filePath(name);
        writeFile(path, bytes);
        return path;
    }

private Q_SLOTS:
    void init()
    {
        // The log is cleared before each test because the tests count its entries from zero and
        // read them by position.
        MessageSeam::reset();
        MessageSeam::setUnattended(true);
    }
    void cleanup()
    {
        // The queue is looked at before the reset empties it, and the check comes last. QVERIFY
        // returns at once when it fails, so checking earlier would leave the old answers for the
        // next test.
        const bool unasked = AskSeam::hasPending();
        AskSeam::reset();
        QVERIFY(!unasked);
    }

    void previewShowsTheFirstLines()
    {
        Database db;
        fillSample(db);
        ImportWindow form(db, nullptr);
        // The first data line has four fields and a first field of 300 characters, and 999 lines
        // of two fields follow. That is 1000 data lines, enough to reach the row limit, with the
        // widest line far from the end.
        QByteArray text = "header\n" + QByteArray(300, 'x') + ",b,c,d\n";
        for (int i = 0; i < 999; ++i)
            text += "a,b\n";
        QVERIFY(form.LoadPreview(file("preview.csv", text)));
        QTableWidget* grid = form.grid();
        QCOMPARE(grid->objectName(), QStringLiteral("vst"));
        QCOMPARE(grid->rowCount(), ImportWindow::PreviewRows);
        // The widest line previewed, not the last, gives the columns.
        QCOMPARE(grid->columnCount(), 4);
        // The long field is in row 0, so the header line takes no row of its own. Its 300
        // characters are cut to 255 in the grid.
        QCOMPARE(grid->item(0, 0)->text().size(), 255);
        QCOMPARE(grid->columnWidth(0), 400);
        QCOMPARE(grid->columnWidth(1), 100);
        QCOMPARE(grid->horizontalHeaderItem(3)->text(), QStringLiteral("Unused"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Pithbook - Import Quotes from File"));

        // A file with nothing but a header line still loads, but gives a grid without rows or
        // columns. A file that cannot be opened makes LoadPreview return false.
        ImportWindow empty(db, nullptr);
        QVERIFY(empty.LoadPreview(file("header.csv", "only,a,header\n")));
        QCOMPARE(empty.grid()->rowCount(), 0);
        QCOMPARE(empty.grid()->columnCount(), 0);
        QVERIFY(!empty.LoadPreview(tmp.filePath("missing.csv")));
    }

    // The preview is decoded as the import will read the whole file: one
    // byte that is not UTF-8 far down makes the accents above it Windows-1252.
    void previewReadsTheFileAsTheImportWill()
    {
        Database db;
        fillSample(db);
        ImportWindow form(db, nullptr);
        // The accented word stands in the second line and the odd byte comes after 2,000,000 bytes
        // of plain text. 0xEF followed by "v" is no valid UTF-8 sequence, so a preview that judged
        // only the start of the file would still choose UTF-8.
        const QByteArray text = "h\ncaf\xC3\xA9\n" + QByteArray("more\n").repeated(400000) +
                                "na\xEFve\n";
        QVERIFY(form.LoadPreview(file("late.csv", text)));
        // The two bytes C3 A9 are one letter in UTF-8 but two characters in Windows-1252, which
        // shows which decoding was used.
        QCOMPARE(form.grid()->item(0, 0)->text(), QString::fromUtf8("cafÃ©"));
        auto* encoding = form.findChild<QComboBox*>(QStringLiteral("cbEncoding"));
        // The entry is found by its data, so the order of the list does not matter. Choosing it
        // decodes the grid again at once, without another call of LoadPreview.
        encoding->setCurrentIndex(encoding->findData(int(TextEncoding::Utf8)));
        QCOMPARE(form.grid()->item(0, 0)->text(), QString::fromUtf8("café"));
    }

    void fieldMenuAndColumns()
    {
        Database db;
        fillSample(db);
        ImportWindow form(db, nullptr);
        QVERIFY(form.LoadPreview(file("menu.csv", "h\na,b,c\n")));
        QStringList captions;
        // Hidden entries are listed with a mark instead of being left out, so the comparison
        // covers their place in the menu as well as their state.
        for (QAction* a : form.fieldMenu()->actions())
            captions << (a->isSeparator() ? QStringLiteral("-")
                                          : a->text() + (a->isVisible() ? "" : " (hidden)"));
        QCOMPARE(captions,
                 (QStringList{"Unused", "-", "Source of quotation", "Quotation text",
                              "Date of quotation", "-", "Quotes folder category name", "-",
                              "Authors firstname", "Authors surname", "Authors birthdate",
                              "Authors deathdate", "Authors e-mail", "Authors home page URL",
                              "Authors description (hidden)", "-", "Special"}));
        QCOMPARE(form.fieldMenu()->findChild<QMenu*>("menuSpecial")->actions()[0]->text(),
                 QStringLiteral("Author \"Surname, Forename\""));

        // The same field is given to column 2 and then to column 1. Both headers keep it, and
        // ColumnOfField answers with the lower column, 1. Once column 1 is unused again the answer
        // is 2, and a field without a column gives -1.
        chooseField(form, 2, ImportField::Text);
        chooseField(form, 1, ImportField::Text);
        QCOMPARE(form.grid()->horizontalHeaderItem(2)->text(), QStringLiteral("Quotation text"));
        // Cells of a mapped column are white and those of an unused column have another colour, so
        // the grid shows what will be imported.
        QCOMPARE(form.grid()->item(0, 2)->background().color(), QColor(Qt::white));
        QCOMPARE(form.ColumnOfField(ImportField::Text), 1);
        chooseField(form, 1, ImportField::Unused);
        QCOMPARE(form.ColumnOfField(ImportField::Text), 2);
        QCOMPARE(form.grid()->horizontalHeaderItem(1)->text(), QStringLiteral("Unused"));
        QVERIFY(form.grid()->item(0, 1)->background().color() != QColor(Qt::white));
        QCOMPARE(form.ColumnOfField(ImportField::Author), -1);
    }

    void okWithoutAMappingWarns()
    {
        Database db;
        fillSample(db);
        ImportWindow form(db, nullptr);
        form.TargetFolderId = 101;
        // The header "h" names no field, so loading maps nothing and OK has no column to work
        // with.
        QVERIFY(form.LoadPreview(file("nomap.csv", "h\na\n")));
        form.findChild<QPushButton*>("bSaveQ")->click();
        QCOMPARE(MessageSeam::log().size(), 1);
        QCOMPARE(MessageSeam::log()[0].kind, Warning);
        QCOMPARE(MessageSeam::log()[0].text,
                 QStringLiteral("Please define which columns data goes to which field by "
                                "clicking on the column headers."));
        // A dialog's result is 0 until it is accepted, so this shows that OK did not go through.
        // The one sample quotation is still the only one.
        QCOMPARE(form.result(), 0); // still open
        QCOMPARE(db.quotes.size(), std::size_t(1));
    }

    // Cancel during the import leaves every record as it was; without it,
    // the caption counts every 250 lines.
    void cancelDuringTheImport()
    {
        Database db;
        fillSample(db);
        // The records are compared in their serialized form, so a change to a stored count or a
        // folder's state would show as well as an added or lost record.
        const QByteArray quotesBefore = SerializeQuotes(db.quotes);
        const QByteArray authorsBefore = SerializeAuthors(db.authors);
        const QByteArray foldersBefore = SerializeFolders(db.folders);
        // The next folder id is kept too: the import makes folders on its way, and a cancelled one
        // must give their ids back.
        const std::int32_t nextFolderBefore = db.NextFolderId;
        ImportWindow form(db, nullptr);
        form.TargetFolderId = 101;
        QVERIFY(form.LoadPreview(file("many.csv", manyLines(1000))));
        chooseField(form, 0, ImportField::Text);
        chooseField(form, 1, ImportField::Author);
        chooseField(form, 2, ImportField::Folder);
        QStringList titles;
        // Connected after the mapping is done, so the list holds only the captions set from the
        // import onwards.
        connect(&form, &QWidget::windowTitleChanged, this,
                [&titles](const QString& t) { titles << t; });
        QPushButton* cancel = form.findChild<QPushButton*>("bCancelQ");
        // The click on OK runs the whole import before it returns. The timer is already due, so it
        // fires when the import first lets events through, which is at the first caption, after
        // 250 lines.
        QTimer::singleShot(0, cancel, [cancel] { cancel->click(); });
        form.findChild<QPushButton*>("bSaveQ")->click();
        QCOMPARE(form.result(), 0); // the window stays
        QCOMPARE(titles.first(), QStringLiteral("Importing quotes...250"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Pithbook - Import Quotes from File"));
        QCOMPARE(SerializeQuotes(db.quotes), quotesBefore);
        QCOMPARE(SerializeAuthors(db.authors), authorsBefore);
        QCOMPARE(SerializeFolders(db.folders), foldersBefore);
        QCOMPARE(db.NextFolderId, nextFolderBefore);
        // Asks by folder as well as by record, since a lookup by folder could still give
        // quotations that the cancel has taken out.
        QCOMPARE(db.QuotesInFolder(101).size(), std::size_t(0));

        // The same window is used again: its mapping is still in place after the cancel, so OK
        // alone starts the full import. The list is emptied because its connection is still
        // active.
        titles.clear();
        form.findChild<QPushButton*>("bSaveQ")->click();
        QCOMPARE(form.result(), int(MrOk));
        // Only the first four captions are compared, because the window may set its caption again
        // when the import ends.
        QCOMPARE(titles.mid(0, 4),
                 (QStringList{"Importing quotes...250", "Importing quotes...500",
                              "Importing quotes...750", "Importing quotes...1000"}));
        QCOMPARE(form.report().imported, 1000);
        QCOMPARE(db.quotes.size(), std::size_t(1001));
        // Entry 0 is the sample quotation, so the first import is entry 1. The single line feed
        // inside the quoted field is stored as CR LF.
        QCOMPARE(db.quotes[1].Text, QByteArray("Quote 0,\r\nsecond line"));
    }

    // File > Import From...: the file dialog, the window mapped by its
    // headers, OK; the files are written, the panes and the report follow,
    // and the window's place is kept.
    void importThroughTheMainWindow()
    {
        WindowFixture f;
        Database db;
        fillSample(db);
        QVERIFY(f.start(db));
        MainWindow& w = *f.window;
        QAction* import = w.commands().action(Cmd::Import);
        // With the root focused, the folder to import into is asked for.
        w.navigatorController()->focusFolder(w.session().db().folders.firstNode());
        w.refreshStatus();
        QVERIFY(import->isEnabled());
        // The two dialog answers are taken in the order they are queued: the folder chooser first,
        // then the import window. The casts are to references, so a dialog of another type throws
        // instead of being answered wrongly.
        AskSeam::queueDialog([](QDialog& d) {
            auto& chooser = dynamic_cast<FolderChooserDialog&>(d);
            // QCOMPARE leaves with a bare return when it fails, which a lambda returning int does
            // not allow. The inner lambda returns nothing and takes it.
            [&] { QCOMPARE(chooser.ExcludedFolderIds[0], Database::RootFolderId); }();
            chooser.ChosenFolderId = 101;
            return int(QDialog::Accepted);
        });

        // Three records on four physical lines after the header. The first has an empty folder and
        // so goes to the chosen folder 101, the second repeats the sample quotation, and the third
        // has doubled quotes, a folder that does not exist yet and a year before our era.
        const QString path = file("sheet.csv", "Quote,Author,Folder,Year\r\n"
                                               "\"Two\r\nlines\",\"Bront\xC3\xAB, Anne\",,1847\r\n"
                                               "Old,\"Hugo, Victor\",Poems,\r\n"
                                               "\"Say \"\"hi\"\"\",Plato,Philosophy,-380\r\n");
        AskSeam::queueFileName(path);
        int textColumn = -1, yearColumn = -1;
        AskSeam::queueDialog([&, this](QDialog& d) -> int {
            auto& form = dynamic_cast<ImportWindow&>(d);
            form.resize(700, 420);
            // The header line has mapped what it names already.
            textColumn = form.ColumnOfField(ImportField::Text);
            yearColumn = form.ColumnOfField(ImportField::Year);
            chooseField(form, 0, ImportField::Text);
            chooseField(form, 1, ImportField::Author);
            chooseField(form, 2, ImportField::Folder);
            chooseField(form, 3, ImportField::Year);
            form.findChild<QCheckBox*>("cbSkipDuplicates")->setChecked(true);
            form.findChild<QPushButton*>("bSaveQ")->click();
            return form.result();
        });
        import->trigger();
        QCOMPARE(textColumn, 0);
        QCOMPARE(yearColumn, 3);

        const QList<MessageSeam::Entry>& log = MessageSeam::log();
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].kind, Information);
        // The report counts records, not physical lines: 3 read, 2 imported and the repeated "Old"
        // skipped.
        QVERIFY2(log[0].text.contains("2 quotation(s) imported from 3 line(s)"),
                 qPrintable(log[0].text));
        QVERIFY(log[0].text.contains("1 line(s) skipped"));

        // On disk at once.
        Database saved;
        ReadDatabaseFiles(f.databaseDir(), saved);
        // One sample quotation and two new ones. The file is read into a fresh database, so this
        // shows what was written and not what the window holds.
        QCOMPARE(saved.quotes.size(), std::size_t(3));
        QCOMPARE(saved.quotes[1].Text, QByteArray("Two\r\nlines"));
        QCOMPARE(saved.quotes[1].QuoteYear, 1847);
        QCOMPARE(saved.quotes[2].Text, QByteArray("Say \"hi\""));
        QCOMPARE(saved.quotes[2].QuoteYear, -380);
        QVERIFY(saved.FindFolderIdByName("Philosophy") > 0);
        // Only "Two lines" counts for folder 101. "Old" is in its subfolder Poems and the third
        // record is in Philosophy.
        QCOMPARE(saved.FindFolderNode(101)->data().QuoteCount, 1);

        // The panes: the target's list, the new authors.
        QCOMPARE(w.navigatorController()->focusedFolder()->data().FolderId, 101);
        QCOMPARE(w.quoteList()->quoteModel()->rowCount(), 1);
        // The three rows are Hugo, who was there before, and the two authors the import made.
        QCOMPARE(w.authorPane()->model()->rowCount(), 3);
        QVERIFY(f.store->readSubkeyInt(SettingsKeys::ImportForm, "MainWindow.Width").has_value());
        // The height is the 420 given by the resize in the queued answer, so the place was stored
        // when the window closed.
        QCOMPARE(*f.store->readSubkeyInt(SettingsKeys::ImportForm, "MainWindow.Height"), 420);
    }

    // E-reader clippings and fortune files come in through the same command,
    // told by their content, without the column window; each import is one
    // step that undo takes back.
    void otherKindsThroughTheMainWindow()
    {
        WindowFixture f;
        Database db;
        fillSample(db);
        QVERIFY(f.start(db));
        MainWindow& w = *f.window;
        w.navigatorController()->focusFolder(w.session().db().FindFolderNode(101));
        const std::size_t before = w.session().db().quotes.size();

        // Two clippings from one book: a highlight and a note. Only the highlight becomes a
        // quotation, so the count grows by one, and the byte order mark must not end up in the
        // book's title.
        AskSeam::queueFileName(file("My Clippings.txt",
                                    "\xEF\xBB\xBFMeditations (Marcus Aurelius)\r\n"
                                    "- Your Highlight on page 3 | Location 40-41 | Added on "
                                    "Monday, 3 March 2025 10:15:00\r\n\r\n"
                                    "Waste no more time arguing.\r\n==========\r\n"
                                    "Meditations (Marcus Aurelius)\r\n"
                                    "- Your Note on page 3 | Added on Monday, 3 March 2025 "
                                    "10:16:00\r\n\r\nmine\r\n==========\r\n"));
        w.commands().action(Cmd::Import)->trigger();
        Database& live = w.session().db();
        QCOMPARE(live.quotes.size(), before + 1);
        QCOMPARE(live.quotes[before].Text, QByteArray("Waste no more time arguing."));
        QCOMPARE(live.quotes[before].Source.text(), QStringLiteral("Meditations"));
        // The clipping goes to a folder named after its book, although folder 101 had the focus
        // when the command was given.
        const FolderNode* book = live.FindFolderNode(live.quotes[before].FolderIds[0]);
        QVERIFY(book);
        QCOMPARE(book->data().Name.text(), QStringLiteral("Meditations"));
        QCOMPARE(w.navigatorController()->focusedFolder(), book); // the list shows it
        QCOMPARE(MessageSeam::log().size(), 1);
        QVERIFY2(MessageSeam::log()[0].text.contains("1 quotation(s) imported"),
                 qPrintable(MessageSeam::log()[0].text));
        {
            Database saved; // written at once
            ReadDatabaseFiles(f.databaseDir(), saved);
            QCOMPARE(saved.quotes.size(), before + 1);
        }

        // A fortune file into the focused folder; undone as one step.
        w.navigatorController()->focusFolder(w.session().db().FindFolderNode(101));
        // A line with a single percent sign ends a cookie, and a line with two stands for one
        // percent sign in the text. The file therefore holds two quotations, the first with its
        // author after the dashes.
        AskSeam::queueFileName(
            file("wisdom", "Know thyself.\n-- Socrates\n%\nA line\n%%\nwith a percent line\n%\n"));
        w.commands().action(Cmd::Import)->trigger();
        QCOMPARE(live.quotes.size(), before + 3);
        QCOMPARE(live.quotes[before + 1].FolderIds[0], 101);
        QCOMPARE(live.quotes[before + 2].Text, QByteArray("A line\r\n%\r\nwith a percent line"));
        w.commands().action(Cmd::Undo)->trigger();
        // Live records are counted instead of taking the size of the list, since a record taken
        // back can stay in the list without being live. What remains is the earlier clipping and
        // the quotations from before it.
        std::size_t liveCount = 0;
        for (const QuoteRecord& q : w.session().db().quotes)
            liveCount += q.isLive() ? 1 : 0;
        QCOMPARE(liveCount, before + 1);
    }

    void exportToAFile()
    {
        WindowFixture f;
        Database db;
        fillSample(db);
        QVERIFY(f.start(db));
        // The name has no extension, so the export adds .csv to it, and that is the file read
        // back.
        const QString path = tmp.filePath("out");
        AskSeam::queueFileName(path);
        f.window->commands().action(Cmd::ExportTo)->trigger();
        const QByteArray csv = readFile(path + ".csv");
        // The file starts with a byte order mark. The author is quoted because of the comma in the
        // name, and the folder is written as its path below the root.
        QCOMPARE(csv, QByteArray("\xEF\xBB\xBFQuotation,Author,Folder,Source,Year,Rating,Favorite,"
                                 "DateAdded\r\nOld,\"Hugo, Victor\",Folder 1/Poems,,0,0,0,\r\n"));
        QCOMPARE(MessageSeam::log().size(), 1);
        QCOMPARE(MessageSeam::log()[0].kind, Information);

        // A name ending in .fortune: each quotation a cookie, its author under it.
        AskSeam::queueFileName(tmp.filePath("out.fortune"));
        f.window->commands().action(Cmd::ExportTo)->trigger();
        // The author's name is turned round to forename and surname here, while the CSV file keeps
        // the surname first.
        QCOMPARE(readFile(tmp.filePath("out.fortune")), QByteArray("Old\n-- Victor Hugo\n%\n"));
    }

    // File dialogs start in the home folder, then in the folder used last;
    // never in the program's own folder.
    void fileDialogsStartWhereTheUserWas()
    {
        WindowFixture f;
        Database db;
        fillSample(db);
        QVERIFY(f.start(db));
        MainWindow& w = *f.window;
        w.navigatorController()->focusFolder(w.session().db().FindFolderNode(101));
        w.refreshStatus();
        // An empty name stands for a cancelled dialog. Nothing has been chosen yet, so the dialog
        // has to start in the home folder.
        AskSeam::queueFileName(QString()); // cancelled
        w.commands().action(Cmd::Import)->trigger();
        QCOMPARE(AskSeam::lastInitial().toString(), QDir::homePath());
        QVERIFY(QDir().mkpath(tmp.filePath("exports")));
        AskSeam::queueFileName(tmp.filePath("exports/out"));
        w.commands().action(Cmd::ExportTo)->trigger();
        // The export has just used the exports folder, and the next import dialog starts there:
        // both commands share the folder used last.
        AskSeam::queueFileName(QString());
        w.commands().action(Cmd::Import)->trigger();
        QCOMPARE(AskSeam::lastInitial().toString(), tmp.filePath("exports"));
    }
};

// The test class is declared in a source file and not in a header, so its moc output has to be
// included here, after the class.
QTEST_MAIN(TestImportForm)
#include "tst_importform.moc"
