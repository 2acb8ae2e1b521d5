// The author editor's rules and the author pane's commands on the records,
// without any window.

#include "FileBytes.h"
#include "editing/AuthorEntry.h"
#include "editing/AuthorPaneRules.h"
#include "storage/TDateTime.h"

#include <QTest>

namespace
{
// Fixed, so that dates read day first on any machine: "07/11/1867" is 7 November, not 11 July.
const QLocale kUK(QLocale::English, QLocale::UnitedKingdom);

// The other fields stay empty, so a test sets just those it is about.
AuthorEntry::Fields named(const QString& surname, const QString& first = QString())
{
    AuthorEntry::Fields f;
    f.surname = surname;
    f.firstName = first;
    return f;
}
} // namespace

// Each test builds its own records, so none depends on what another left behind. Positions in the
// author list and author ids are different numbers here: the first author is at position 0 with id
// 100.
class TestAuthorEntry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void checks_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("adding");
        // Held as int, because a test column of the enum type itself would first have to be
        // registered with Qt's meta-type system.
        QTest::addColumn<int>("result");
        using C = AuthorEntry::Check;
        QTest::newRow("empty surname") << QString() << "Jane" << true << int(C::EmptySurname);
        // The surname is required when editing as well, unlike the duplicate check, which applies
        // to adding alone.
        QTest::newRow("empty surname, editing") << QString() << "" << false << int(C::EmptySurname);
        // Only a surname without any characters is refused; blanks are not trimmed away first.
        QTest::newRow("blank surname accepted") << "   "
                                                << "" << true << int(C::Ok);
        // The list holds Austen, Jane first, Wilde, Oscar in the middle and
        // Brontë, Anne last; the case of A-Z does not matter, wherever it stands.
        QTest::newRow("first, other case") << "AUSTEN"
                                           << "jane" << true << int(C::Duplicate);
        QTest::newRow("middle, other case") << "wilde"
                                            << "OSCAR" << true << int(C::Duplicate);
        QTest::newRow("last, other case") << "bRONTë"
                                          << "anne" << true << int(C::Duplicate);
        // Ë is not one of A-Z: its case counts.
        QTest::newRow("accent in other case") << "BRONTË"
                                              << "Anne" << true << int(C::Ok);
        QTest::newRow("other first name") << "Austen"
                                          << "Cassandra" << true << int(C::Ok);
        // Both names must match: "Austen" alone is a different author from "Austen, Jane".
        QTest::newRow("no first name") << "Austen"
                                       << "" << true << int(C::Ok);
        // A deleted author stays in the list but no longer holds on to the name.
        QTest::newRow("deleted author's name") << "Gone"
                                               << "" << true << int(C::Ok);
        // The same name would be a duplicate when adding. While editing it passes, so saving an
        // author under an unchanged name is not refused either.
        QTest::newRow("editing to another's name") << "Wilde"
                                                   << "Oscar" << false << int(C::Ok);
        // Stored, the name is cut to 30 characters and then equals Wilde's.
        QTest::newRow("longer than stored") << "Wildewildewildewildewildewilde-and-more"
                                            << "" << true << int(C::Duplicate);
        // A letter outside the Western European character set is no reason to refuse a name, and
        // neither is the symbol in the next row.
        QTest::newRow("Polish name") << "Łukasiewicz"
                                     << "Jan" << true << int(C::Ok);
        QTest::newRow("any character, editing") << "Smith"
                                                << "Jan\u2603" << false << int(C::Ok);
        // Д is stored as "&#1044;": five take 35 bytes, and the cut at 30
        // keeps four whole ones, the name of the author already there.
        QTest::newRow("cut between references") << "ДДДДД"
                                                << "" << true << int(C::Duplicate);
    }
    void checks()
    {
        QFETCH(QString, surname);
        QFETCH(QString, first);
        QFETCH(bool, adding);
        QFETCH(int, result);
        AuthorList authors;
        authors.append(authorWith(100, "Austen", "Jane"));
        AuthorRecord gone = authorWith(101, "Gone");
        // Left in the list on purpose, so that the check has a deleted record to pass over.
        gone.Deleted = 1;
        authors.append(gone);
        authors.append(authorWith(102, "Wilde", "Oscar"));
        authors.append(authorWith(103, "Wildewildewildewildewildewilde"));
        AuthorRecord bronte;
        bronte.AuthorId = 104;
        bronte.Surname.assignText(QStringLiteral("Brontë"));
        bronte.FirstName.assign("Anne");
        authors.append(bronte);
        AuthorRecord cyrillic;
        cyrillic.AuthorId = 105;
        // Four references of seven bytes take 28 of the 30 bytes. A fifth would need 35, so the
        // longer name typed in the data row is cut back to this one.
        cyrillic.Surname.assignText(QStringLiteral("ДДДД"));
        authors.append(cyrillic);
        QCOMPARE(int(AuthorEntry::check(named(surname, first), authors, adding)), result);
    }

    // Follows one record through the editor: fieldsOf turns it into text, the test changes some of
    // the fields, and apply writes them onto a copy of the old record. What the editor has no
    // field for, such as id, count and description, must come from the old record.
    void applyCutsAndKeeps()
    {
        AuthorRecord base = authorWith(117, "Old", "Name");
        base.QuoteCount = 12;
        // Set so that the result can show it cleared: saving an author from the editor brings a
        // deleted one back to life.
        base.Deleted = 1;
        base.Description.assign("from the import");
        // Any value but zero will do, as apply must hand these bytes back as zeros.
        base.Reserved104.fill(7);
        // The time of day does not show in the field, which reads "02/01/1800". If apply parsed
        // that text again, 6:00 would be lost, so an unchanged field has to keep the stored value.
        base.BirthDate = DateTimeValue::fromQDateTime(QDateTime(QDate(1800, 1, 2), QTime(6, 0)));
        base.DeathDate = DateTimeValue::fromDate(QDate(1850, 6, 7));
        AuthorEntry::Fields f = AuthorEntry::fieldsOf(base, kUK);
        QCOMPARE(f.birthDate, QStringLiteral("02/01/1800"));
        // Each text is longer than its field can store: 45 and 31 characters are cut to 30, 120 to
        // 100 and 300 to 255. The 31 tests the limit by a single character.
        f.surname = QString(45, QLatin1Char('s'));
        f.firstName = QString(31, QLatin1Char('f'));
        f.email = QString(120, QLatin1Char('e'));
        f.homePage = QString(300, QLatin1Char('h'));
        f.deathDate = QString();
        const AuthorRecord a = AuthorEntry::apply(base, f, kUK);
        QCOMPARE(a.Deleted, 0);
        QCOMPARE(a.AuthorId, 117);
        QCOMPARE(a.QuoteCount, 12);
        QCOMPARE(a.Description.bytes(), QByteArray("from the import"));
        QCOMPARE(a.Surname.bytes(), QByteArray(30, 's'));
        QCOMPARE(a.FirstName.bytes(), QByteArray(30, 'f'));
        QCOMPARE(a.Email.bytes(), QByteArray(100, 'e'));
        QCOMPARE(a.HomePage.bytes(), QByteArray(255, 'h'));
        QCOMPARE(a.Reserved104, (std::array<std::uint8_t, 8>{}));
        QCOMPARE(a.BirthDate, base.BirthDate); // untouched field: kept whole
        // Zero is how a record says that it has no date.
        QCOMPARE(a.DeathDate, 0.0);            // emptied
    }

    void newAuthorTakesTheNextId()
    {
        Database db;
        db.authors.append(authorWith(100, "A"));
        db.authors.append(authorWith(101, "B"));
        // The highest author id in the list is 101, but this quotation still refers to 102. Giving
        // 102 to the new author would make the quotation hers, so ids used by quotations count too
        // and the next is 103.
        QuoteRecord orphan; // its author, 102, was deleted and dropped by a save
        orphan.AuthorId = 102;
        db.quotes.push_back(orphan);
        AuthorEntry::Fields f = named(QStringLiteral("Curie"), QStringLiteral("Marie"));
        f.birthDate = QStringLiteral("07/11/1867");
        f.email = QStringLiteral("marie@example.org");
        const AuthorRecord a = AuthorEntry::newAuthor(f, db, kUK);
        QCOMPARE(a.AuthorId, 103);
        QCOMPARE(a.QuoteCount, 0);
        QCOMPARE(a.Deleted, 0);
        QCOMPARE(a.displayName(), QStringLiteral("Curie, Marie"));
        QCOMPARE(a.BirthDate, DateTimeValue::fromDate(QDate(1867, 11, 7)));
        QCOMPARE(a.DeathDate, 0.0);
        QCOMPARE(a.Email.bytes(), QByteArray("marie@example.org"));
        // A new author has no old record to take a description from.
        QVERIFY(a.Description.isEmpty());
    }

    void removeQuotesOfAuthor()
    {
        Database db;
        db.buildDefaultTree();
        const std::int32_t other = db.AddFolderNode(nullptr, "Other");
        db.authors.append(authorWith(100, "Seneca"));
        db.authors.append(authorWith(101, "Cato"));
        // Wrong on purpose, as the author has two live quotations; the removal must set the count
        // to 0 and not subtract 2 from it.
        db.authors.edit(0).QuoteCount = 5;
        QuoteRecord both = quoteWith("in two folders", 100, 101);
        // Filed in two folders but still one quotation: it counts once in the result, yet both
        // folders have to lose it.
        both.FolderIds[1] = other;
        db.quotes.push_back(both);
        db.quotes.push_back(quoteWith("Cato's", 101, 101));
        db.quotes.push_back(quoteWith("Seneca's", 100, other));
        QuoteRecord dead = quoteWith("deleted before", 100, 101);
        dead.Deleted = 1;
        db.quotes.push_back(dead);
        // Subtracting from 9 would give a wrong number. The expected 1 is a fresh count of what
        // remains in the folder, the quotation by Cato.
        db.folders.edit(db.FindFolderNode(101)).QuoteCount = 9; // a stale count
        QCOMPARE(AuthorPaneRules::liveQuoteCount(db, 100), 2);

        // Takes the author's position in the list, while liveQuoteCount takes the id. The result
        // is the number newly deleted, so the quotation deleted earlier is not in it.
        QCOMPARE(AuthorPaneRules::removeQuotesOfAuthor(db, 0), 2);
        // Removed quotations are only marked. They keep their places, so the positions of the
        // others stay valid.
        QVERIFY(!db.quotes[0].isLive());
        QVERIFY(db.quotes[1].isLive());
        QVERIFY(!db.quotes[2].isLive());
        QCOMPARE(db.authors[0].QuoteCount, 0);
        QCOMPARE(db.FindFolderNode(101)->data().QuoteCount, 1);
        QCOMPARE(db.FindFolderNode(other)->data().QuoteCount, 0);
        QCOMPARE(AuthorPaneRules::liveQuoteCount(db, 100), 0);
        QCOMPARE(db.QuotesInFolder(101), std::vector<int>{1});
        QVERIFY(db.TreeModified);
        QCOMPARE(db.authors[0].isLive(), true); // the author stays
        // A second run finds nothing live to remove, and a position past the end of the list gives
        // 0 as well.
        QCOMPARE(AuthorPaneRules::removeQuotesOfAuthor(db, 0), 0);
        QCOMPARE(AuthorPaneRules::removeQuotesOfAuthor(db, 7), 0);
    }

    void deleteAuthorLeavesItsQuotations()
    {
        Database db;
        db.authors.append(authorWith(100, "Seneca"));
        db.quotes.push_back(quoteWith("stays", 100, 101));
        QVERIFY(AuthorPaneRules::deleteAuthor(db, 0));
        // The record stays in the list, marked as deleted, so positions after it do not move;
        // looking up its id gives -1 from then on.
        QCOMPARE(db.authors.size(), 1);
        QVERIFY(!db.authors[0].isLive());
        QCOMPARE(db.FindAuthorById(100), -1);
        QVERIFY(db.quotes[0].isLive());
        // The quotation keeps the id of its deleted author, the reason newAuthor must not give out
        // such an id again.
        QCOMPARE(db.quotes[0].AuthorId, 100);
        QVERIFY(db.TreeModified);
        // There is one author, at position 0, so position 1 is refused with false.
        QVERIFY(!AuthorPaneRules::deleteAuthor(db, 1));
    }

    // The focus row is counted before the removal: with the first of three gone, the answer is 1,
    // the row that then moves up to 0. The last row has no successor, so its predecessor is taken,
    // and -1 means there is nothing to focus.
    void rowToFocusAfterRemoval_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("focus");
        QTest::newRow("first of three") << 3 << 0 << 1;
        QTest::newRow("middle") << 3 << 1 << 2;
        QTest::newRow("last: the one before") << 3 << 2 << 1;
        QTest::newRow("only row") << 1 << 0 << -1;
        QTest::newRow("none removed") << 3 << -1 << -1;
    }
    void rowToFocusAfterRemoval()
    {
        QFETCH(int, rows);
        QFETCH(int, removed);
        QFETCH(int, focus);
        QCOMPARE(AuthorPaneRules::rowToFocusAfterRemoval(rows, removed), focus);
    }

    void questionsNameTheCount()
    {
        // The text depends on the count in three ways: a plural with a warning, a singular, and a
        // sentence of its own for none. The paragraphs are parted by \r\n pairs.
        QCOMPARE(AuthorPaneRules::deleteQuestion(QStringLiteral("Seneca"), 3),
                 QStringLiteral("Are you sure you want to delete the selected items?\r\n\r\n"
                                "Seneca has 3 quotations, which will stay without an author."));
        // The comma belongs to the check: without it "1 quotations" would pass too.
        QVERIFY(AuthorPaneRules::deleteQuestion(QStringLiteral("Seneca"), 1)
                    .contains(QStringLiteral("has 1 quotation,")));
        QVERIFY(AuthorPaneRules::deleteQuestion(QStringLiteral("Seneca"), 0)
                    .endsWith(QStringLiteral("Seneca has no quotations.")));
        QVERIFY(AuthorPaneRules::removeQuotesQuestion(QStringLiteral("Seneca"), 4)
                    .contains(QStringLiteral("4 quotations will be deleted.")));
    }
};

QTEST_MAIN(TestAuthorEntry)
#include "tst_authorentry.moc"
