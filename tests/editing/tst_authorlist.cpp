/*
 * Exercises the model behind the author list, from the database records through rebuild to the
 * texts, fonts and icons a view would ask for. A rebuild makes one row for each author not deleted
 * and sorts them by the current column and direction. Rows therefore differ from positions in the
 * author list, and the tests translate between the two with authorIndex, rowOfAuthorIndex and
 * rowOfAuthorId. Selections are attached to the model to see that they stay with their author when
 * rows move or go.
 */
#include "FileBytes.h"
#include "editing/AuthorListModel.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QItemSelectionModel>
#include <QTest>

// The database is handed over by pointer, so each test declares it before the model and it
// outlives the model.
class TestAuthorList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void liveAuthorsSortedByName()
    {
        Database db;
        db.authors.append(authorWith(100, "wilde", "Oscar"));
        db.authors.append(authorWith(101, "Austen", "Jane"));
        db.authors.append(authorWith(102, "Gone"));
        db.authors.edit(2).Deleted = 1;
        db.authors.append(authorWith(103, "Austen", "Cassandra"));
        db.authors.edit(0).QuoteCount = 7;

        AuthorListModel model;
        // Attached before the first rebuild, so it watches every change the model announces and
        // turns a breach of Qt's model rules into a test failure.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.rebuild(&db);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
        // By surname alone: the two Austens keep their order in the list.
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Austen, Jane"));
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("Austen, Cassandra"));
        QCOMPARE(model.index(2, 0).data().toString(), QStringLiteral("wilde, Oscar"));
        // The count is followed by a blank in the displayed text.
        QCOMPARE(model.index(2, 1).data().toString(), QStringLiteral("7 "));
        // Row 2 shows the author at position 0. A deleted author has no row, so the lookup of id
        // 102 gives -1.
        QCOMPARE(model.authorIndex(2), 0);
        QCOMPARE(model.rowOfAuthorId(101), 0);
        QCOMPARE(model.rowOfAuthorId(102), -1);
        model.setSortState(AuthorListModel::NameColumn, Qt::DescendingOrder);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("wilde, Oscar"));
        // Descending order is not the ascending list turned round: the two Austens are equal by
        // surname and stay in list order, Jane before Cassandra.
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("Austen, Jane"));
        // Back to ascending, because the checks that follow expect Austen, Jane in row 0.
        model.setSortState(AuthorListModel::NameColumn, Qt::AscendingOrder);

        // The focused quotation's author is drawn in bold.
        model.setBoldName(QStringLiteral("Austen, Jane"));
        QVERIFY(model.index(0, 0).data(Qt::FontRole).value<QFont>().bold());
        // Other rows return no font at all, which leaves the choice to the view.
        QVERIFY(!model.index(1, 0).data(Qt::FontRole).isValid());

        // The selection follows its author through a re-sort.
        QItemSelectionModel selection(&model);
        // A selection model holds persistent indexes. They follow the author only if the model
        // moves them along when it sorts; otherwise row 0 would stay current and show wilde.
        selection.setCurrentIndex(model.index(0, 0), QItemSelectionModel::ClearAndSelect);
        model.sort(AuthorListModel::QuotesColumn, Qt::DescendingOrder);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("wilde, Oscar"));
        QCOMPARE(selection.currentIndex().data().toString(), QStringLiteral("Austen, Jane"));
    }

    void rowTextAndImage_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("email");
        QTest::addColumn<QByteArray>("homePage");
        QTest::addColumn<QString>("name");
        // 0 stands for no image; an e-mail address, a home page and both together each have a
        // number of their own.
        QTest::addColumn<int>("image");
        QTest::newRow("plain") << QByteArray("Ada") << QByteArray() << QByteArray()
                               << QStringLiteral("Lovelace, Ada") << 0;
        QTest::newRow("no first name")
            << QByteArray() << QByteArray() << QByteArray() << QStringLiteral("Lovelace") << 0;
        // A first name of blanks counts as none: no comma.
        QTest::newRow("blank first name")
            << QByteArray("  ") << QByteArray() << QByteArray() << QStringLiteral("Lovelace") << 0;
        // The first name as stored, blanks and all.
        QTest::newRow("first name kept") << QByteArray(" Ada") << QByteArray() << QByteArray()
                                         << QStringLiteral("Lovelace,  Ada") << 0;
        QTest::newRow("home page") << QByteArray() << QByteArray() << QByteArray("http://a.org")
                                   << QStringLiteral("Lovelace") << 102;
        QTest::newRow("e-mail") << QByteArray() << QByteArray("ada@a.org") << QByteArray()
                                << QStringLiteral("Lovelace") << 103;
        QTest::newRow("both") << QByteArray() << QByteArray("ada@a.org")
                              << QByteArray("http://a.org") << QStringLiteral("Lovelace") << 104;
    }
    void rowTextAndImage()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, email);
        QFETCH(QByteArray, homePage);
        QFETCH(QString, name);
        QFETCH(int, image);
        Database db;
        AuthorRecord a = authorWith(100, "Lovelace", first.constData());
        a.Email.assign(email);
        a.HomePage.assign(homePage);
        db.authors.append(a);
        AuthorListModel model;
        model.rebuild(&db);
        QCOMPARE(model.index(0, 0).data().toString(), name);
        QCOMPARE(AuthorListModel::rowImage(a), image);
        // Rows without an image keep its place empty, so names line up.
        const QImage icon =
            model.index(0, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
        // An icon without content would give an empty pixmap of size 0 by 0, so a row without an
        // image must still supply a transparent one of full size.
        QCOMPARE(icon.size(), QSize(16, 16));
        // Size alone cannot tell a blank icon from a drawn one, so the pixels are searched for one
        // that is not fully transparent.
        bool drawn = false;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                drawn = drawn || qAlpha(icon.pixel(x, y)) != 0;
        QCOMPARE(drawn, image != 0);
        // The count column gets no icon, not even a blank one.
        QVERIFY(!model.index(0, 1).data(Qt::DecorationRole).isValid());
    }

    void removingARowKeepsTheOthers()
    {
        Database db;
        for (const char* name : {"A", "B", "C"})
            db.authors.append(authorWith(100 + db.authors.size(), name));
        AuthorListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.rebuild(&db);
        QItemSelectionModel selection(&model);
        selection.setCurrentIndex(model.index(2, 0), QItemSelectionModel::ClearAndSelect);
        // Takes out the row alone; the database still holds three authors. C therefore keeps
        // position 2 while its row changes from 2 to 1, and B's position no longer has a row.
        model.removeRowAt(1);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.rowOfAuthorIndex(1), -1);
        QCOMPARE(model.rowOfAuthorIndex(2), 1);
        QCOMPARE(selection.currentIndex().data().toString(), QStringLiteral("C"));
        // A row outside the list is ignored and the row count stays at 2.
        model.removeRowAt(5); // no such row
        QCOMPARE(model.rowCount(), 2);
    }

    void sortsByCountAsANumber()
    {
        Database db;
        // Chosen so that sorting by text would fail: as text the order is 0, 10, 100, 9, or D, B,
        // C, A, while by number it is D, A, B, C.
        for (const auto& [name, count] : {std::pair{"A", 9}, {"B", 10}, {"C", 100}, {"D", 0}}) {
            AuthorRecord a = authorWith(100 + count, name);
            a.QuoteCount = count;
            db.authors.append(a);
        }
        AuthorListModel model;
        model.rebuild(&db);
        model.setSortState(AuthorListModel::QuotesColumn, Qt::AscendingOrder);
        QStringList order;
        for (int r = 0; r < model.rowCount(); ++r)
            order << model.index(r, 0).data().toString();
        QCOMPARE(order, (QStringList{"D", "A", "B", "C"}));
        // A rebuild keeps the sort.
        model.rebuild(&db);
        // Sorted by name, D would be last, so C in row 3 shows that the count order survived.
        QCOMPARE(model.index(3, 0).data().toString(), QStringLiteral("C"));
    }
};

// Pixmaps need a GUI application, so this test cannot use the main without one.
QTEST_MAIN(TestAuthorList)
#include "tst_authorlist.moc"
