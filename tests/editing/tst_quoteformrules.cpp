/*
 * Checks the rules behind a quotation editor's form without opening a window: number and year
 * parsing, letter case, folder slots, the modified flag, histories and date entry. The central
 * path runs from a QuoteRecord through QuoteFields::fill into editable strings and back through
 * takeInto, and the encoded images are compared to show that nothing was lost. Folder tests work
 * on a slot array owned by the test and a FolderRows built from it, so refresh has to run before
 * the rows reflect a changed array. Each test builds its own records, fields and rows, which
 * leaves the tests independent of their order.
 */
#include "session/DateField.h"
#include "editing/QuoteFormRules.h"
#include "storage/Records.h"
#include "storage/TDateTime.h"

#include <QTest>

// Lets FormEvent serve as the type of a test data column, where values are held as QVariant. The
// macro has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(FormEvent)

namespace
{
// Decodes its bytes as UTF-8, despite the name, so the accented literals passed to it must reach
// the program in UTF-8.
QString latin(const char* s)
{
    return QString::fromUtf8(s);
}

// A quotation with every field the editor shows set to something other
// than its default.
QuoteRecord fullQuote()
{
    QuoteRecord q;
    q.Source.assignText(latin("Meditations, Book Ä"));
    // A negative year means BC. The form splits it in two, so -44 becomes the text 44 plus a set
    // BC flag.
    q.QuoteYear = -44;
    q.IconIndex = 17;
    q.Rating = 85;
    q.Favorite = 1;
    q.FontName.assignText(QStringLiteral("DejaVu Serif"));
    q.TextColor = 0x0000C0;
    q.FontSize = 14;
    q.Bold = 1;
    q.Underline = 0;
    q.StrikeOut = 1;
    q.Italic = 1;
    q.Edition.assignText(QStringLiteral("2nd"));
    q.PageNumber.assignText(QStringLiteral("xii-xiv"));
    q.Publisher.assignText(QStringLiteral("Penguin"));
    q.City.assignText(QStringLiteral("London"));
    q.Language.assignText(QStringLiteral("Latin"));
    q.CopyrightDate = 36526.75; // a time of day too
    // The last two bytes are code page bytes, not UTF-8: E9 reads as é and 80 as the euro sign.
    // The blank line and the CR LF pairs have to survive the round trip as well.
    q.Text = QByteArray("Alea iacta est.\r\n\r\nVeni, vidi, vici \xE9\x80");
    // The length is kept beside the text and must agree with it, because the round trip test
    // compares it with the value takeInto works out.
    q.TextLength = int(q.Text.size());
    return q;
}
} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself;
// it supplies rows, and its partner runs once for each row.
class TestQuoteFormRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row feeds one text to both parsers. The year depends on the BC flag, while the plain
    // number ignores it.
    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bc");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("number");
        QTest::newRow("plain") << "1066" << false << 1066 << 1066;
        QTest::newRow("BC") << "44" << true << -44 << 44;
        // Text that is not a whole number gives 0 rather than its leading digits, so 12.5 does not
        // become 12.
        QTest::newRow("decimal") << "12.5" << false << 0 << 0;
        QTest::newRow("lone percent") << "%" << false << 0 << 0;
        QTest::newRow("apostrophe") << "'66" << false << 0 << 0;
        // With BC set, an empty year is still 0, just as if the flag were clear.
        QTest::newRow("empty") << "" << true << 0 << 0;
        QTest::newRow("leading zeros") << "0044" << true << -44 << 44;
        QTest::newRow("rating above 100") << "250" << false << 250 << 250;
        // The year parser drops a typed minus and lets the BC flag alone decide the sign, giving 5
        // here. The plain number keeps the minus and gives -5.
        QTest::newRow("dropped negative, AD") << "-5" << false << 5 << -5;
        QTest::newRow("blanks around") << " 7 " << false << 7 << 7;
        // One more than the largest 32-bit int, so both parsers fall back to 0 instead of
        // wrapping.
        QTest::newRow("too large") << "2147483648" << false << 0 << 0;
        // The lowest int has no positive counterpart in an int, so the year falls back to 0 while
        // the plain number keeps it. The expected value is written as a subtraction because
        // 2147483648 alone does not fit an int.
        QTest::newRow("lowest int") << "-2147483648" << true << 0 << -2147483647 - 1;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, bc);
        QFETCH(int, year);
        QFETCH(int, number);
        QCOMPARE(QuoteFormRules::yearFromText(text, bc), year);
        QCOMPARE(QuoteFormRules::wholeNumber(text), number);
    }

    void numberKeys()
    {
        // The key filter is looser than the parsers: percent, apostrophe and point may be typed,
        // although a text holding them reads as 0. Backspace must pass too, or typing could not be
        // corrected.
        for (const QChar c : QStringLiteral("0123456789%'.\b"))
            QVERIFY2(QuoteFormRules::acceptsNumberKey(c), qPrintable(QString(c)));
        // The minus key is refused even though wholeNumber understands a minus, so a negative
        // number can come from a record but not from typing.
        for (const QChar c : QStringLiteral("a-+, e/"))
            QVERIFY2(!QuoteFormRules::acceptsNumberKey(c), qPrintable(QString(c)));
    }

    void caseChanges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("capitalized");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("lower");
        QTest::newRow("delimiters") << "hello world(foo)bar"
                                    << "Hello World(Foo)Bar"
                                    << "HELLO WORLD(FOO)BAR"
                                    << "hello world(foo)bar";
        // Every delimiter that starts a new word appears once, the blank included, each followed
        // by a letter that must turn into a capital.
        QTest::newRow("all twelve") << "a.b;c,d:e(f)g{h}i\"j/k\\l m"
                                    << "A.B;C,D:E(F)G{H}I\"J/K\\L M"
                                    << "A.B;C,D:E(F)G{H}I\"J/K\\L M"
                                    << "a.b;c,d:e(f)g{h}i\"j/k\\l m";
        // Letters outside A-Z keep their case; the ASCII letters after them
        // are still lowered.
        QTest::newRow("accented") << latin("éCOLE ÉTÉ") << latin("école ÉtÉ") << latin("éCOLE ÉTÉ")
                                  << latin("école ÉtÉ");
        // Neither a line break nor a hyphen starts a new word, so only the very first letter is
        // raised.
        QTest::newRow("line break is no delimiter") << "one\ntwo-three"
                                                    << "One\ntwo-three"
                                                    << "ONE\nTWO-THREE"
                                                    << "one\ntwo-three";
    }
    void caseChanges()
    {
        QFETCH(QString, text);
        QFETCH(QString, capitalized);
        QFETCH(QString, upper);
        QFETCH(QString, lower);
        QCOMPARE(QuoteFormRules::capitalized(text), capitalized);
        QCOMPARE(QuoteFormRules::upperAZ(text), upper);
        QCOMPARE(QuoteFormRules::lowerAZ(text), lower);
    }

    void folderRowsFollowTheirSlots()
    {
        FolderRows::Slots slots;
        // -1 marks an empty slot. Filling first matters because later checks look for free slots.
        slots.fill(-1);
        slots[0] = 101;
        slots[1] = 102;
        slots[2] = 555; // a folder that is gone
        slots[3] = 103;
        const auto names = [](std::int32_t id) {
            return id == 555 ? QString() : QStringLiteral("F%1").arg(id);
        };
        // Rows skip slots whose folder has no name. Slots 0, 1 and 3 become rows 0, 1 and 2, so
        // row 2 must lead back to slot 3 and not to slot 2.
        FolderRows rows;
        rows.refresh(slots, names);
        QCOMPARE(rows.count(), 3);
        QCOMPARE(rows.rows()[2].name, QStringLiteral("F103"));
        QCOMPARE(rows.slotOf(2), 3);

        // Removing the middle row: the rows below it still act on their own slots.
        FolderRows::remove(slots, rows.slotOf(1));
        // The rows are rebuilt after the array changes. Slot 1 is now empty and slot 2 still
        // nameless, so row 1 stands for slot 3.
        rows.refresh(slots, names);
        QCOMPARE(rows.count(), 2);
        QCOMPARE(rows.slotOf(1), 3);
        QVERIFY(FolderRows::replace(slots, rows.slotOf(1), 104));
        QCOMPARE(slots[3], 104);
        // Editing a neighbouring row leaves the id of the vanished folder in place.
        QCOMPARE(slots[2], 555);
        QVERIFY(!FolderRows::replace(slots, 3, 104)); // the same folder again
        // Rows outside the list, past the end or negative, map to -1 rather than to a real slot.
        QCOMPARE(rows.slotOf(2), -1);
        QCOMPARE(rows.slotOf(-1), -1);

        // Add takes the first empty slot after slot 0.
        QCOMPARE(FolderRows::slotForAdd(slots), 1);
        QVERIFY(FolderRows::add(slots, 105));
        QCOMPARE(slots[1], 105);
        // Empty slots remain here, so these two refusals come from the ids themselves and not from
        // a lack of room.
        QVERIFY(!FolderRows::add(slots, 0)); // the root is no folder to file in
        QVERIFY(!FolderRows::add(slots, -1));
    }

    void folderButtons()
    {
        FolderRows::Slots slots;
        slots.fill(-1);
        slots[0] = 101;
        const auto names = [](std::int32_t id) { return QString::number(id); };
        FolderRows rows;
        rows.refresh(slots, names);
        QVERIFY(rows.canEdit(0));
        QVERIFY(!rows.canRemove(0)); // the last folder stays
        QVERIFY(!rows.canEdit(-1));
        QVERIFY(rows.canAdd(slots));

        // Fills the other nine of the ten slots, which closes Add and makes removal possible
        // again.
        for (int i = 1; i < 10; ++i)
            slots[std::size_t(i)] = 101 + i;
        rows.refresh(slots, names);
        QVERIFY(rows.canRemove(9));
        QVERIFY(!rows.canAdd(slots));

        // Slot 0 emptied with the others full: Add still has somewhere to go.
        slots[0] = -1;
        rows.refresh(slots, names);
        QVERIFY(rows.canAdd(slots));
        QVERIFY(FolderRows::add(slots, 200));
        QCOMPARE(slots[0], 200);

        // A slot held by a folder that is gone is not free.
        slots[0] = 555;
        // Nine rows are shown but all ten slots are taken, so Add must judge room by the slots and
        // not by the row count.
        rows.refresh(slots,
                     [](std::int32_t id) { return id == 555 ? QString() : QString::number(id); });
        QCOMPARE(rows.count(), 9);
        QVERIFY(!rows.canAdd(slots));
    }

    void roundTripEveryField()
    {
        const QuoteRecord original = fullQuote();
        QuoteFields fields;
        fields.fill(original);
        QCOMPARE(fields.yearText, QStringLiteral("44"));
        QVERIFY(fields.bc);
        QCOMPARE(fields.ratingText, QStringLiteral("85"));
        QCOMPARE(fields.text, latin("Alea iacta est.\r\n\r\nVeni, vidi, vici é€"));

        QuoteRecord back;
        // These values have no place in the form. Setting them to something distinctive shows that
        // takeInto leaves them as they were.
        back.AuthorId = 321;
        back.FolderIds.fill(7);
        back.DateAdded = 45000.5;
        back.Reserved192 = {1, 2, 3, 4, 5};
        fields.takeInto(back);
        QCOMPARE(back.AuthorId, 321);
        QCOMPARE(back.FolderIds[9], 7);
        QCOMPARE(back.DateAdded, 45000.5);
        QCOMPARE(back.Reserved192[4], 5);
        // Everything else equals the original, byte for byte.
        back.AuthorId = original.AuthorId;
        back.FolderIds = original.FolderIds;
        back.DateAdded = original.DateAdded;
        back.Reserved192 = original.Reserved192;
        QCOMPARE(RecordImage::encode(back), RecordImage::encode(original));
        QCOMPARE(back.TextLength, original.TextLength);
    }

    // A record whose texts hold every code of the code page comes back from
    // the editor's fields byte for byte.
    void everyCodePageByteSurvivesTheFields()
    {
        QByteArray all;
        // Zero is left out, which gives 255 bytes with byte n at index n - 1.
        for (int b = 1; b < 256; ++b)
            all += char(b);
        QuoteRecord original = fullQuote();
        original.Text = all;
        original.TextLength = std::int32_t(all.size());
        original.Source.assign(all.first(100));
        original.Publisher.assign(all.sliced(100, 60));
        original.City.assign(all.sliced(160, 60));
        // The four short fields together cover all 255 bytes. This slice starts at index 215, so
        // it repeats the last five bytes of the city and ends exactly at byte 255.
        original.Edition.assign(all.sliced(215, 40));
        QuoteFields fields;
        fields.fill(original);
        QuoteRecord back = original;
        fields.takeInto(back);
        QCOMPARE(RecordImage::encode(back), RecordImage::encode(original));
        QCOMPARE(back.Text, original.Text);
    }

    void fillKeepsWhatTheRecordLacks()
    {
        QuoteFields fields;
        // Values placed in the form beforehand show which ones fill overwrites and which it keeps
        // when the record has nothing to offer.
        fields.font.color = 0x123456;
        fields.copyrightDate = 1000;
        fields.text = QStringLiteral("typed");
        QuoteRecord q; // no font name, size, date or text
        q.Rating = -1;    // "Unrated"
        fields.fill(q);
        QCOMPARE(fields.font.name, QStringLiteral("Verdana"));
        QCOMPARE(fields.font.size, 8);
        QCOMPARE(fields.font.color, 0); // the colour is always taken
        QCOMPARE(fields.copyrightDate, 1000.0);
        QCOMPARE(fields.text, QStringLiteral("typed"));
        QCOMPARE(fields.yearText, QStringLiteral("0"));
        QCOMPARE(fields.ratingText, QStringLiteral("-1"));

        QuoteRecord back;
        fields.takeInto(back);
        QCOMPARE(back.Rating, -1);
    }

    void takingBackCutsToTheFields()
    {
        QuoteFields fields;
        fields.source = QString(150, QLatin1Char('s'));
        fields.publisher = QString(70, QLatin1Char('p'));
        fields.language = QString(40, QLatin1Char('l'));
        fields.font.name = QString(40, QLatin1Char('f'));
        fields.text = QStringLiteral("");
        QuoteRecord q;
        // A stale length that takeInto has to replace, even though the new text is empty.
        q.TextLength = 99;
        fields.takeInto(q);
        QCOMPARE(q.Source.size(), 100);
        QCOMPARE(q.Publisher.size(), 60);
        QCOMPARE(q.Language.size(), 30);
        QCOMPARE(q.FontName.size(), 32);
        QCOMPARE(q.TextLength, 0);
        QVERIFY(q.Text.isEmpty());
        QCOMPARE(q.FontName.text(), QString(32, QLatin1Char('f')));
        // Cut by stored bytes, between whole characters: sixteen Greek
        // letters of six bytes fit the source's 100.
        fields.source = QString(17, QChar(0x3A9));
        // Seventeen letters would need 102 bytes. Sixteen take 96, and the four bytes left over
        // stay unused rather than holding part of a letter.
        fields.takeInto(q);
        QCOMPARE(q.Source.size(), 96);
        QCOMPARE(q.Source.text(), QString(16, QChar(0x3A9)));
    }

    // Each event is tried on a clean and on a modified form, which separates three effects:
    // setting the flag, leaving it as it was, and clearing it.
    void whatCountsAsAChange_data()
    {
        QTest::addColumn<FormEvent>("event");
        QTest::addColumn<bool>("fromClean");
        QTest::addColumn<bool>("fromModified");
        QTest::newRow("typed") << FormEvent::EntryEdited << true << true;
        QTest::newRow("set by the program") << FormEvent::EntrySet << false << true;
        QTest::newRow("text") << FormEvent::TextChanged << true << true;
        QTest::newRow("folder") << FormEvent::FolderCommand << true << true;
        QTest::newRow("case") << FormEvent::CaseCommand << true << true;
        QTest::newRow("author chosen") << FormEvent::AuthorChosen << true << true;
        QTest::newRow("dropped") << FormEvent::TextDropped << true << true;
        QTest::newRow("font") << FormEvent::FontChosen << false << true;
        QTest::newRow("colour") << FormEvent::ColourChosen << false << true;
        QTest::newRow("icon") << FormEvent::IconChosen << false << true;
        QTest::newRow("shown") << FormEvent::Shown << false << false;
    }
    void whatCountsAsAChange()
    {
        QFETCH(FormEvent, event);
        QFETCH(bool, fromClean);
        QFETCH(bool, fromModified);
        QCOMPARE(modifiedAfter(false, event), fromClean);
        QCOMPARE(modifiedAfter(true, event), fromModified);
    }

    void histories()
    {
        using QuoteFormRules::appendedIfNew;
        const QStringList list{QStringLiteral("Penguin"), QStringLiteral("Dover")};
        // Repeats are found without regard to case, and blank entries are ignored. A new entry
        // goes to the end, with no sorting.
        QCOMPARE(appendedIfNew(list, QStringLiteral("penguin")), list);
        QCOMPARE(appendedIfNew(list, QStringLiteral("   ")), list);
        QCOMPARE(appendedIfNew(list, QStringLiteral("Abbey")),
                 QStringList({QStringLiteral("Penguin"), QStringLiteral("Dover"),
                              QStringLiteral("Abbey")}));
        // Of entries that differ only in case, the first spelling stays.
        QCOMPARE(QuoteFormRules::withoutRepeats(
                     {QStringLiteral("French"), QStringLiteral("Latin"), QStringLiteral("FRENCH")}),
                 QStringList({QStringLiteral("French"), QStringLiteral("Latin")}));
        QCOMPARE(QuoteFormRules::builtInLanguages().size(), 5);
    }

    void savingRules()
    {
        QCOMPARE(QuoteFormRules::surnameToSave(QStringLiteral("  \t")), QStringLiteral("Unknown"));
        // Only a blank surname is replaced; any other is saved as typed, with its leading blank.
        QCOMPARE(QuoteFormRules::surnameToSave(QStringLiteral(" Wilde")), QStringLiteral(" Wilde"));
        QVERIFY(QuoteFormRules::isBlankText(QStringLiteral(" \r\n\t\r\n")));
        QVERIFY(!QuoteFormRules::isBlankText(QStringLiteral("\r\n.")));
        // The first text wins, trimmed at both ends. The second is used, markup and all, only when
        // the first is blank.
        QCOMPARE(
            QuoteFormRules::droppedText(QStringLiteral("  words \n"), QStringLiteral("<b>x</b>")),
            QStringLiteral("words"));
        QCOMPARE(QuoteFormRules::droppedText(QStringLiteral("  "), QStringLiteral("<b>x</b>")),
                 QStringLiteral("<b>x</b>"));
    }

    void dateEntries()
    {
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        // A fixed day keeps the two-digit year checks independent of the clock.
        const QDate today(2026, 6, 1);
        QCOMPARE(DateField::value(QString(), us, today), 0.0);
        QCOMPARE(DateField::value(QStringLiteral("not a date"), us, today), 0.0);
        QCOMPARE(DateField::value(QStringLiteral("2/30/2001"), us, today), 0.0);
        // The full year survives being shown and read back, also before 1900.
        const TDateTime shakespeare = DateTimeValue::fromDate(QDate(1564, 4, 23));
        const QString shown = DateField::text(shakespeare, us);
        QVERIFY2(shown.contains(QStringLiteral("1564")), qPrintable(shown));
        QCOMPARE(DateField::value(shown, us, today), shakespeare);
        // Two-digit years land at most 20 years ahead of today.
        QCOMPARE(DateField::value(QStringLiteral("3/15/24"), us, today),
                 DateTimeValue::fromDate(QDate(2024, 3, 15)));
        // 2064 would be 38 years ahead of 2026, beyond the limit of 20, so the year falls back to
        // 1964.
        QCOMPARE(DateField::value(QStringLiteral("3/15/64"), us, today),
                 DateTimeValue::fromDate(QDate(1964, 3, 15)));
        // The ISO form is accepted beside the locale's own format.
        QCOMPARE(DateField::value(QStringLiteral("1999-12-31"), us, today),
                 DateTimeValue::fromDate(QDate(1999, 12, 31)));
        // 0 stands for no date and shows as empty text, the counterpart of empty text reading as
        // 0.
        QCOMPARE(DateField::text(0, us), QString());

        // A value with a time of day reads back whole while its text is untouched.
        DateEntry entry;
        // The entry remembers the value with the text it returned. Handing back that same text
        // yields the stored value, fraction included, while other text is parsed afresh.
        const QString text = entry.set(36526.75);
        QCOMPARE(entry.value(text), 36526.75);
        QCOMPARE(entry.value(QString()), 0.0);
        QCOMPARE(entry.value(QStringLiteral("rubbish")), 0.0);
    }
};

// Supplies main, which runs the slots above. The moc output is included after it because a
// Q_OBJECT class declared in a source file needs its generated code in the same unit.
QTEST_MAIN(TestQuoteFormRules)
#include "tst_quoteformrules.moc"
