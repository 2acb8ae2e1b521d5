#include "FileBytes.h"
#include "editing/AuthorListModel.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <QItemSelectionModel>
#include <QTest>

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
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.rebuild(&db);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Austen, Cassandra"));
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("Austen, Jane"));
        QCOMPARE(model.index(2, 0).data().toString(), QStringLiteral("wilde, Oscar"));
        QCOMPARE(model.index(2, 1).data().toInt(), 7);
        QCOMPARE(model.authorIndex(2), 0);
        QCOMPARE(model.rowOfAuthorId(101), 1);
        QCOMPARE(model.rowOfAuthorId(102), -1);

        // The focused quotation's author is drawn in bold.
        model.setBoldName(QStringLiteral("Austen, Jane"));
        QVERIFY(model.index(1, 0).data(Qt::FontRole).value<QFont>().bold());
        QVERIFY(!model.index(0, 0).data(Qt::FontRole).isValid());

        // The selection follows its author through a re-sort.
        QItemSelectionModel selection(&model);
        selection.setCurrentIndex(model.index(1, 0), QItemSelectionModel::ClearAndSelect);
        model.sort(AuthorListModel::QuotesColumn, Qt::DescendingOrder);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("wilde, Oscar"));
        QCOMPARE(selection.currentIndex().data().toString(), QStringLiteral("Austen, Jane"));
    }
};

QTEST_MAIN(TestAuthorList)
#include "tst_authorlist.moc"
