// The history convention of the program's boxes and the quick search bar.

#include "WindowFixture.h"
#include "navigator/NavigatorController.h"
#include "quotelist/PreviewPane.h"
#include "quotelist/QuickSearch.h"
#include "quotelist/QuoteListModel.h"
#include "storage/StoredText.h"
#include "quotelist/QuoteListView.h"
#include "ui/HistoryComboBox.h"
#include "ui/MessageDialog.h"

#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

class TestQuickSearch : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;

private Q_SLOTS:
    void init()
    {
        MessageSeam::reset();
        MessageSeam::setUnattended(true);
    }

    void addToHistory_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("sorted by codes") << QStringList{"Banana", "cherry"} << "apple"
                                         << QStringList{"Banana", "apple", "cherry"};
        QTest::newRow("case makes a second entry")
            << QStringList{"apple"} << "Apple" << QStringList{"Apple", "apple"};
        QTest::newRow("exact twin changes nothing")
            << QStringList{"b", "apple"} << "apple" << QStringList{"b", "apple"};
        QTest::newRow("blank is ignored") << QStringList{"a"} << " \t " << QStringList{"a"};
        QTest::newRow("accents after ASCII")
            << QStringList{"zebra"} << QString::fromUtf8("\xC3\xA9t\xC3\xA9")
            << QStringList{"zebra", QString::fromUtf8("\xC3\xA9t\xC3\xA9")};
    }
    void addToHistory()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, text);
        QFETCH(QStringList, after);
        QCOMPARE(History::added(before, text), after);
        HistoryComboBox box;
        box.setEntries(before);
        box.setEditText("typed");
        AddToHistory(text, &box);
        QCOMPARE(box.entries(), after);
        QCOMPARE(box.currentText(), QStringLiteral("typed"));
    }

    void removeAndClearAreAsked()
    {
        HistoryComboBox box;
        box.setEntries({"a", "b", "b"});
        box.setEditText("b");
        MessageSeam::queueAnswer(MrNo);
        auto entry = [&box](const QString& text) {
            for (QAction* a : box.historyMenu()->actions())
                if (a->text() == text)
                    return a;
            return static_cast<QAction*>(nullptr);
        };
        entry("Remove This Item From History")->trigger();
        QCOMPARE(box.entries(), (QStringList{"a", "b", "b"}));
        MessageSeam::queueAnswer(MrYes);
        entry("Remove This Item From History")->trigger();
        QCOMPARE(box.entries(), (QStringList{"a", "b"})); // the first equal one goes
        QCOMPARE(box.currentText(), QString());
        QCOMPARE(
            MessageSeam::log()[1].text,
            QStringLiteral("Are you sure you want to remove this item from the combobox list?"));
        MessageSeam::queueAnswer(MrYes);
        entry("Clear All Items From History")->trigger();
        QCOMPARE(box.count(), 0);
        QCOMPARE(MessageSeam::log()[2].kind, Confirmation);
    }

    // Find first from the top, find next after the focused row without
    // wrapping, Enter as find next, the messages and the enabling rules.
    void quickSearchBar()
    {
        Database db;
        db.buildDefaultTree();
        db.authors.append(authorWith(100, "Seneca"));
        for (const char* text :
             {"Nothing here", "The TRUTH is out", "untruthful", "truth\r\nline", "last"})
            db.quotes.push_back(quoteWith(text, 100, 101));
        WindowFixture f;
        QVERIFY(f.start(db));
        MainWindow& w = *f.window;
        w.navigatorController()->focusFolder(w.session().db().FindFolderNode(101));
        QuoteListView* list = w.quoteList();
        auto* box = w.findChild<HistoryComboBox*>("RzMultiEdit1");
        QVERIFY(box);
        QAction* first = w.commands().action(Cmd::FindFirst);
        QAction* next = w.commands().action(Cmd::FindNext);
        QAction* clear = w.commands().action(Cmd::ClearHistory);

        box->setEditText("   ");
        QVERIFY(!first->isEnabled() && !next->isEnabled() && !clear->isEnabled());
        box->setEditText(" truth ");
        QVERIFY(first->isEnabled() && next->isEnabled());

        first->trigger();
        QCOMPARE(list->quoteModel()->quoteIndex(list->focusedRow()), 1);
        QCOMPARE(box->entries(), QStringList{"truth"}); // trimmed into the history
        QTest::keyClick(box, Qt::Key_Return);           // Enter in the box: find next
        QCOMPARE(list->quoteModel()->quoteIndex(list->focusedRow()), 2);
        next->trigger();
        QCOMPARE(list->quoteModel()->quoteIndex(list->focusedRow()), 3);
        QVERIFY(MessageSeam::log().isEmpty());
        next->trigger(); // no wrap round to the first match
        QCOMPARE(list->quoteModel()->quoteIndex(list->focusedRow()), 3);
        QCOMPARE(MessageSeam::log().size(), 1);
        QCOMPARE(MessageSeam::log()[0].kind, Information);
        QCOMPARE(MessageSeam::log()[0].text,
                 QStringLiteral("\"truth\" was not found in any more matching quotes."));
        // The release of the Enter that closed that message reaches the box: it
        // must not search (and ask) again; only a press and release made here do.
        QTest::keyRelease(box->lineEdit(), Qt::Key_Return);
        QTest::keyRelease(box, Qt::Key_Return);
        QCOMPARE(MessageSeam::log().size(), 1);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        QCOMPARE(MessageSeam::log().size(), 2);
        QCOMPARE(list->selectionModel()->selectedRows().size(), 1);

        box->setEditText("absent");
        first->trigger();
        QCOMPARE(MessageSeam::log().last().text, QStringLiteral("\"absent\" was not found."));
        QCOMPARE(box->entries(), (QStringList{"absent", "truth"}));

        // Clear history asks first; only "Clear" clears.
        box->setEditText(QString());
        QVERIFY(clear->isEnabled()); // the history has entries
        MessageSeam::queueAnswer(MrNo);
        clear->trigger();
        QCOMPARE(box->count(), 2);
        MessageSeam::queueAnswer(MrYes);
        clear->trigger();
        QCOMPARE(box->count(), 0);
        QCOMPARE(MessageSeam::log().last().captions,
                 (QStringList{"C&lear", "&Do Not Clear", "&Cancel"}));
        QVERIFY(!clear->isEnabled());
    }

    // The quick filter narrows the list as the user types (text, author,
    // source), keeps the focused quotation, is applied again to another
    // folder's list, keeps the folder's count whole, and Escape brings every
    // row back in the order the list was sorted to meanwhile.
    void quickFilterNarrowsTheList()
    {
        Database db;
        db.buildDefaultTree();
        const std::int32_t otherId = db.AddFolderNode(db.folders.firstNode(), "Other");
        db.authors.append(authorWith(100, "Seneca"));
        db.authors.append(authorWith(101, "\xA3ukasz")); // a code-page name: "Łukasz" is not, "£ukasz" is
        const struct {
            const char* text;
            std::int32_t author;
            std::int32_t folder;
            const char* source;
        } quotes[] = {{"Alpha truth", 100, 101, ""},    {"Beta", 101, 101, ""},
                      {"Gamma", 100, 101, "On TRUTH"},  {"Delta truth", 100, otherId, ""},
                      {"Epsilon", 100, 101, ""}};
        for (const auto& q : quotes) {
            QuoteRecord r = quoteWith(q.text, q.author, q.folder);
            r.Source.assign(q.source);
            db.quotes.push_back(r);
        }
        WindowFixture f;
        QVERIFY(f.start(db));
        MainWindow& w = *f.window;
        w.navigatorController()->focusFolder(w.session().db().FindFolderNode(101));
        QuoteListView* list = w.quoteList();
        QuoteListModel* model = list->quoteModel();
        auto* filter = w.findChild<QLineEdit*>("edQuickFilter");
        QVERIFY(filter);
        const auto shown = [model] {
            QStringList texts;
            for (int r = 0; r < model->rowCount(); ++r)
                texts << QString::fromLatin1(model->quote(r)->Text);
            return texts;
        };
        QCOMPARE(shown().size(), 4);

        QTest::keyClicks(filter, "TRUTH");
        QCOMPARE(shown(), (QStringList{"Alpha truth", "Gamma"})); // text and source
        filter->setText(QString::fromLatin1("\xA3UK"));
        QCOMPARE(shown(), QStringList{"Beta"}); // the author as listed
        filter->clear();
        list->focusRow(model->rowOfQuote(2)); // Gamma
        filter->setText("M"); // Gamma moves up to the first row, and keeps the focus
        QCOMPARE(shown(), QStringList{"Gamma"});
        QCOMPARE(model->quoteIndex(list->focusedRow()), 2);

        // Another folder's list is filtered too; the folder keeps its count.
        filter->setText("truth");
        w.navigatorController()->focusFolder(w.session().db().FindFolderNode(otherId));
        QTRY_VERIFY(model->isFiltered());
        QCOMPARE(shown(), QStringList{"Delta truth"});
        w.navigatorController()->focusFolder(w.session().db().FindFolderNode(101));
        QTRY_COMPARE(shown(), (QStringList{"Alpha truth", "Gamma"}));
        QCOMPARE(w.session().db().FindFolderNode(101)->data().QuoteCount, 4);
        model->removeRowsAt({0}); // Alpha goes, shown or not
        QCOMPARE(model->listedCount(), 3);
        QCOMPARE(w.session().db().FindFolderNode(101)->data().QuoteCount, 3);

        // A quotation deleted elsewhere while filtered out does not come back.
        w.session().db().quotes.edit(1).Deleted = 1; // Beta
        w.session().announceQuotesChanged();
        // Sorted while filtered; Escape shows every row in that order.
        model->sortRows(QuoteColumn::Quotation, Qt::DescendingOrder);
        filter->setFocus();
        QTest::keyClick(filter, Qt::Key_Escape);
        QVERIFY(filter->text().isEmpty());
        QVERIFY(!model->isFiltered());
        QCOMPARE(shown(), (QStringList{"Gamma", "Epsilon"}));
    }

    void historyIsKeptAcrossStarts()
    {
        qputenv("XDG_CONFIG_HOME", m_tmp.filePath("config2").toUtf8());
        SettingsStore store(m_tmp.filePath("config2/Pithbook.ini"));
        MainWindowOptions options;
        options.dataDir = m_tmp.filePath("Data2/");
        options.store = &store;
        {
            MainWindow w(options);
            QVERIFY(w.start());
            auto* box = w.findChild<HistoryComboBox*>("RzMultiEdit1");
            box->setEntries({"zeta", "Alpha"}); // kept in their order, not sorted again
            box->setEditText("left over");
            QVERIFY(w.close());
        }
        MainWindow again(options);
        QVERIFY(again.start());
        auto* box = again.findChild<HistoryComboBox*>("RzMultiEdit1");
        QCOMPARE(box->entries(), (QStringList{"zeta", "Alpha"}));
        QCOMPARE(box->currentText(), QString()); // the text is not restored
        QSettings ini(m_tmp.filePath("config2/Pithbook.ini"), QSettings::IniFormat);
        QCOMPARE(ini.value("Software/Pithbook/LastSearchText").toString(),
                 QStringLiteral("left over"));
    }

    void findRowSkipsRowsThatPointNowhere()
    {
        Database db;
        db.quotes.push_back(quoteWith("caf\xC9 noir")); // É in the file, é typed
        QuoteListModel model;
        model.setDatabase(&db);
        model.setRows({{7, {}}, {0, {}}});
        QCOMPARE(FindQuoteRow(model, QString::fromUtf8("caf\xC3\xA9"), 0), 1);
        QCOMPARE(FindQuoteRow(model, QString::fromUtf8("caf\xC3\xA9"), 2), -1);
        QCOMPARE(FindQuoteRow(model, QString(), 0), -1);
    }

    // Rows of other scripts are shown, found and highlighted as typed.
    void everyScriptIsFoundAndShown()
    {
        Database db;
        for (const char* text : {"Carpe diem", "\xCE\x93\xCE\xBD\xE1\xBF\xB6\xCE\xB8\xCE\xB9 "
                                 "\xCF\x83\xCE\xB5\xCE\xB1\xCF\x85\xCF\x84\xCF\x8C\xCE\xBD",
                                 "\xC5\xBB\xC3\xB3\xC5\x82\xC4\x87 \xF0\x9F\x98\x80"})
            db.quotes.push_back(quoteWith(StoredText::encode(QString::fromUtf8(text))));
        QuoteListModel model;
        model.setDatabase(&db);
        model.setRows({{0, {}}, {1, {}}, {2, {}}});
        QCOMPARE(model.index(1, QuoteColumn::Quotation).data().toString(),
                 QString::fromUtf8("Γνῶθι σεαυτόν"));
        QCOMPARE(FindQuoteRow(model, QString::fromUtf8("ΣΕΑΥΤΌΝ"), 0), 1);
        QCOMPARE(FindQuoteRow(model, QString::fromUtf8("ŻÓŁĆ"), 0), 2);
        QCOMPARE(FindQuoteRow(model, QString::fromUtf8("😀"), 0), 2);
        QCOMPARE(FindQuoteRow(model, QStringLiteral("&#"), 0), -1); // the stored form is not text

        QTextDocument doc;
        PreviewPane::Render(&doc, &db.quotes[2], 100, QString::fromUtf8("ółć"), Qt::black);
        QCOMPARE(doc.toPlainText(), QString::fromUtf8("Żółć 😀"));
        QCOMPARE(PreviewPane::HighlightCount(&doc), 1);
    }
};

QTEST_MAIN(TestQuickSearch)
#include "tst_quicksearch.moc"
