#include "FileBytes.h"
#include "storage/TextArena.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>

// Texts packed into shared blocks must behave as texts of their own: valid
// after everything else is gone, changed without touching their neighbours.
class TestTextArena : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void textsOutliveTheArenaAndEachOther()
    {
        QByteArray kept;
        {
            auto arena = std::make_unique<TextArena>();
            QByteArray first = arena->add("first");
            kept = arena->add("second text");
            QByteArray third = arena->add(QByteArray(100000, 'x')); // a block of its own
            QCOMPARE(first, QByteArray("first"));
            QCOMPARE(third.size(), 100000);
            arena.reset();
            QCOMPARE(first, QByteArray("first"));
        }
        QCOMPARE(kept, QByteArray("second text"));
        QCOMPARE(kept.constData()[kept.size()], '\0');
        // The last holder of its block may grow in place: it owns the block.
        kept.append(" and more");
        QCOMPARE(kept, QByteArray("second text and more"));
        QCOMPARE(std::strlen(kept.constData()), std::size_t(kept.size()));
    }

    void changingATextLeavesItsNeighboursAlone()
    {
        TextArena arena(64);
        QByteArray a = arena.add("alpha");
        QByteArray b = arena.add("beta");
        QByteArray c = arena.add("gamma");
        const QByteArray copyOfB = b;
        b.append("-longer than it was");
        b[0] = 'B';
        a.chop(2);
        c.prepend("pre-");
        QCOMPARE(a, QByteArray("alp"));
        QCOMPARE(b, QByteArray("Beta-longer than it was"));
        QCOMPARE(c, QByteArray("pre-gamma"));
        QCOMPARE(copyOfB, QByteArray("beta"));
        QCOMPARE(arena.add("delta"), QByteArray("delta"));
        QCOMPARE(copyOfB, QByteArray("beta"));
        QVERIFY(arena.add(QByteArrayView()).isEmpty());
    }

    // What the GUI does with loaded records: copies them, edits a copy, puts
    // it back, and keeps copies after the database is read again.
    void loadedRecordsAreIndependentValues()
    {
        QTemporaryDir dir;
        QuoteList list{quoteWith("one"), quoteWith("two"), quoteWith("three")};
        QVERIFY(SaveQuotes(dir.path(), list).ok());
        QuoteList loaded;
        QCOMPARE(LoadQuotes(dir.path(), loaded).state, FileReport::State::Read);
        QuoteRecord copy = loaded[1];
        copy.Text = QByteArray("two, edited");
        loaded.edit(0).Text.append(" and a longer ending");
        QCOMPARE(loaded[1].Text, QByteArray("two"));
        QCOMPARE(loaded[2].Text, QByteArray("three"));
        loaded.push_back(copy);
        const QuoteRecord kept = loaded[2];
        loaded = QuoteList();
        QCOMPARE(LoadQuotes(dir.path(), loaded).state, FileReport::State::Read);
        QCOMPARE(kept.Text, QByteArray("three"));
        QCOMPARE(copy.Text, QByteArray("two, edited"));
        QCOMPARE(loaded[0].Text, QByteArray("one"));
    }
};

QTEST_GUILESS_MAIN(TestTextArena)
#include "tst_textarena.moc"
