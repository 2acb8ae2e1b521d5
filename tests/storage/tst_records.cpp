/*
 * Pins down the byte layout of quotation, author and folder records and a few rules of the record
 * types. Filled records are encoded to an image, and the helpers read single values from it at
 * fixed offsets, without the decoder, so that an encoder and decoder sharing the same mistake
 * cannot hide it. Encoding a decoded image again then checks the way back. The last tests cover
 * display names, date texts and folder membership.
 */
#include "storage/Records.h"

#include "storage/TDateTime.h"

#include <QTest>

#include <QtEndian>
#include <limits>
#include <random>

namespace
{
// Stored numbers are little-endian; the conversion keeps the tests right on any host and does not
// need an aligned offset.
std::int32_t int32At(const QByteArray& b, int offset)
{
    return qFromLittleEndian<std::int32_t>(b.constData() + offset);
}
// The bits are put in order as an integer first and then copied with memcpy, which avoids reading
// a double through a pointer of another type.
double doubleAt(const QByteArray& b, int offset)
{
    const quint64 bits = qFromLittleEndian<quint64>(b.constData() + offset);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}
// A short string is one length byte followed by its characters. The cast to quint8 matters above
// 127: where char is signed, a length of 255 would become -1, and mid() would then take everything
// to the end.
QByteArray shortAt(const QByteArray& b, int offset)
{
    return b.mid(offset + 1, quint8(b[offset]));
}

// Gives neighbouring fields different values where it can, so that a shifted or swapped field
// shows. TextLength is left unset on purpose: encoding derives it from Text.
QuoteRecord sampleQuote()
{
    QuoteRecord q;
    q.Deleted = 0;
    q.FolderIds = {101, 102, 103, -1, -1, -1, -1, -1, -1, -1};
    q.AuthorId = 117;
    q.Source.assign("Meditations");
    q.DateAdded = 45000.5;
    q.QuoteYear = -44;
    q.IconIndex = 20;
    q.Rating = 85;
    q.Favorite = 1;
    q.FontName.assign("Georgia");
    q.TextColor = 0x00FF8000;
    q.FontSize = 14;
    q.Bold = 1;
    q.Underline = 0;
    q.StrikeOut = 1;
    q.Italic = 1;
    q.Edition.assign("2nd");
    q.PageNumber.assign("xii");
    q.Publisher.assign("Penguin");
    q.City.assign("London");
    q.Language.assign("English (UK)");
    q.CopyrightDate = 36526;
    q.Text = "Veni, vidi, vici.";
    return q;
}
} // namespace

class TestRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void quoteFieldsSitAtTheirOffsets()
    {
        const QByteArray img = RecordImage::encode(sampleQuote());
        QCOMPARE(img.size(), 520);
        QCOMPARE(int32At(img, 8), 101);
        // Ten folder slots of 4 bytes start at 8, so the third is at 8 + 2 * 4 = 16 and the last
        // at 44, directly before the author at 48.
        QCOMPARE(int32At(img, 16), 103);
        QCOMPARE(int32At(img, 44), -1);
        QCOMPARE(int32At(img, 48), 117);
        QCOMPARE(shortAt(img, 52), QByteArray("Meditations"));
        QCOMPARE(doubleAt(img, 160), 45000.5);
        QCOMPARE(int32At(img, 180), -44);
        QCOMPARE(int32At(img, 184), 20);
        QCOMPARE(int32At(img, 188), 85);
        QCOMPARE(int32At(img, 200), -1); // the third reserved integer of a new record
        QCOMPARE(int32At(img, 212), 1);
        QCOMPARE(shortAt(img, 216), QByteArray("Georgia"));
        QCOMPARE(int32At(img, 252), 0x00FF8000);
        QCOMPARE(int32At(img, 256), 14);
        // Bold, Underline, StrikeOut and Italic take one byte each in this order. The literal
        // needs its length of 4 because it contains a zero.
        QCOMPARE(img.mid(260, 4), QByteArray("\x01\x00\x01\x01", 4));
        // Each short string takes its capacity plus a length byte: 264 + 41 = 305, 305 + 41 = 346,
        // 346 + 61 = 407, 407 + 61 = 468, and 468 + 31 = 499. Five bytes of padding then bring the
        // double to 504.
        QCOMPARE(shortAt(img, 264), QByteArray("2nd"));
        QCOMPARE(shortAt(img, 305), QByteArray("xii"));
        QCOMPARE(shortAt(img, 346), QByteArray("Penguin"));
        QCOMPARE(shortAt(img, 407), QByteArray("London"));
        QCOMPARE(shortAt(img, 468), QByteArray("English (UK)"));
        QCOMPARE(doubleAt(img, 504), 36526.0);
        // The 17 characters of the text, counted by the encoder.
        QCOMPARE(int32At(img, 512), 17);
        QCOMPARE(int32At(img, 516), 0);
        // Padding and the bytes after each short string are zero.
        QCOMPARE(img.mid(2, 2), QByteArray(2, '\0'));
        QCOMPARE(img.mid(153, 7), QByteArray(7, '\0'));
        // Source has room for 100 characters after its length byte at 52. "Meditations" uses 11,
        // so bytes 64 to 152 are the 89 left over.
        QCOMPARE(img.mid(52 + 1 + 11, 100 - 11), QByteArray(89, '\0'));
        QCOMPARE(img.mid(499, 5), QByteArray(5, '\0'));
    }

    void quoteDecodesWhatItEncodes()
    {
        const QuoteRecord q = sampleQuote();
        QuoteRecord back = RecordImage::decodeQuote(RecordImage::encode(q));
        QCOMPARE(back.TextLength, 17);
        QVERIFY(back.Text.isEmpty()); // the text travels after the record
        // Without this the second image would hold a length of 0 at offset 512, and the comparison
        // below would fail.
        back.Text = q.Text;
        QCOMPARE(RecordImage::encode(back), RecordImage::encode(q));
        QCOMPARE(back.FolderIds, q.FolderIds);
        QCOMPARE(back.Language.bytes(), QByteArray("English (UK)"));
    }

    void shortImagesReadAsZeroPastTheirEnd()
    {
        const QByteArray img = RecordImage::encode(sampleQuote());
        // 272 bytes is the record size of the older quotation files. The decoder accepts the short
        // image and must not read past its end.
        const QuoteRecord old = RecordImage::decodeQuote(QByteArrayView(img).first(272));
        QCOMPARE(old.Italic, std::uint8_t(1));
        QCOMPARE(old.Edition.bytes(), QByteArray("2nd")); // bytes 264..271 hold it whole
        QVERIFY(old.PageNumber.isEmpty());
        QVERIFY(old.Publisher.isEmpty());
        QCOMPARE(old.CopyrightDate, 0.0);
        QCOMPARE(old.TextLength, 0);
    }

    void shortStringsAreCutToTheirCapacity()
    {
        AuthorRecord a;
        a.Surname.assign(QByteArray(45, 's'));
        QCOMPARE(a.Surname.size(), 40);
        // A length byte larger than the field is cut to the field when read.
        QByteArray img = RecordImage::encode(a);
        // Byte 39 is the length byte of Surname: FirstName starts at 8 and takes 1 + 30 bytes.
        // Trusting the 200 would run over the 40 characters of the field into those behind it.
        img[39] = char(200);
        QCOMPARE(RecordImage::decodeAuthor(img).Surname.size(), 40);
    }

    void authorFieldsSitAtTheirOffsets()
    {
        AuthorRecord a;
        a.Deleted = 1;
        a.AuthorId = 250;
        a.FirstName.assign("Marcus");
        a.Surname.assign("Aurelius");
        a.QuoteCount = 7;
        a.BirthDate = -632.0;
        a.DeathDate = -1.5;
        a.Email.assign("m@rome.example");
        // 255 is the most a one-byte length can count, so this fills the field completely.
        a.HomePage.assign(QByteArray(255, 'h'));
        a.Description.assign("Emperor");
        const QByteArray img = RecordImage::encode(a);
        QCOMPARE(img.size(), 728);
        QCOMPARE(int32At(img, 0), 1);
        QCOMPARE(int32At(img, 4), 250);
        QCOMPARE(shortAt(img, 8), QByteArray("Marcus"));
        QCOMPARE(shortAt(img, 39), QByteArray("Aurelius"));
        QCOMPARE(int32At(img, 80), 7);
        QCOMPARE(doubleAt(img, 88), -632.0);
        QCOMPARE(doubleAt(img, 96), -1.5);
        QCOMPARE(shortAt(img, 112), QByteArray("m@rome.example"));
        QCOMPARE(shortAt(img, 213), QByteArray(255, 'h'));
        QCOMPARE(shortAt(img, 469), QByteArray("Emperor"));
        // Description starts at 469 and takes 256 bytes, which ends at 725; three bytes of padding
        // round the record up to 728, a multiple of 8.
        QCOMPARE(img.mid(725, 3), QByteArray(3, '\0'));
        QCOMPARE(RecordImage::encode(RecordImage::decodeAuthor(img)), img);
    }

    void folderFieldsSitAtTheirOffsets()
    {
        FolderRecord f;
        f.Expanded = 1;
        f.FolderId = 101;
        f.Name.assign("Folder 1");
        f.Level = 2;
        f.QuoteCount = 9;
        f.FlagMarker = 40;
        f.IconIndex = 79;
        f.TextColor = 0x0000FF;
        const QByteArray img = RecordImage::encode(f);
        QCOMPARE(img.size(), 132);
        QCOMPARE(img[0], '\x01');
        QCOMPARE(int32At(img, 4), 101);
        QCOMPARE(shortAt(img, 12), QByteArray("Folder 1"));
        QCOMPARE(int32At(img, 96), 2);
        QCOMPARE(int32At(img, 100), 9);
        QCOMPARE(int32At(img, 112), 40);
        QCOMPARE(int32At(img, 116), 79);
        QCOMPARE(int32At(img, 128), 0x0000FF);
        // Comparing images instead of fields also covers the bytes that have no check of their own
        // above.
        QCOMPARE(RecordImage::encode(RecordImage::decodeFolder(img)), img);
    }

    void authorDisplayName()
    {
        AuthorRecord a;
        a.Surname.assign("Smith");
        // With no first name there must be no comma left behind the surname.
        QCOMPARE(a.displayName(), QStringLiteral("Smith"));
        a.FirstName.assign("John");
        QCOMPARE(a.displayName(), QStringLiteral("Smith, John"));
    }

    // The export writes dates without a QString; the text must not change.
    void isoTextIntoWritesTheIsoText()
    {
        // The pairs -693593 and -693594, and 2958465.99 and 2958466, test both sides of a
        // whole-day step. Negative fractions, values just under a full day, NaN and infinity
        // follow the same rule: both functions must agree.
        QList<double> values = {0,
                                1,
                                0.5,
                                -1.25,
                                45000.9999999999,
                                45000.123456,
                                -693593,
                                -693593.5,
                                -693594,
                                2958465.99,
                                2958466,
                                std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity()};
        // The fixed seed repeats the same values from run to run, so a failure can be reproduced.
        // The range reaches past both pairs of neighbours above.
        std::mt19937 rng(8);
        std::uniform_real_distribution<double> anyDay(-700000, 3000000);
        for (int i = 0; i < 5000; ++i)
            values << anyDay(rng);
        for (double v : values) {
            char text[DateTimeValue::IsoTextMax];
            const int n = DateTimeValue::isoTextInto(v, text);
            // The returned length marks the end of the text, so the check does not count on a
            // closing zero in the buffer.
            QCOMPARE(QString::fromLatin1(text, n), DateTimeValue::isoText(v));
        }
    }

    void quoteFolderMembershipIgnoresEmptySlots()
    {
        QuoteRecord q;
        // 105 stands behind a 0 and a -1, so an empty slot must not end the search; and neither 0
        // nor -1 counts as a folder although both are in the array.
        q.FolderIds = {101, 0, -1, 105, 0, 0, 0, 0, 0, 0};
        QVERIFY(q.inFolder(101));
        QVERIFY(q.inFolder(105));
        QVERIFY(!q.inFolder(0));
        QVERIFY(!q.inFolder(-1));
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
