// The shipped translations: complete for every text of the program as the
// sources stand (a text added or changed without its translation fails here),
// faithful to each text's placeholders and menu accelerator, and loaded for
// the desktop's language.

#include "ui/Translations.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace
{

// One text of a .ts file with the context it belongs to. A text counts as unfinished until its
// translation element has been read and says otherwise.
struct Message {
    QString context, source, translation;
    bool finished = false;
};

// Walks the XML once and keeps the latest context and message as it goes. A file that cannot be
// opened and one with broken XML both give an empty list, so a half-read file is not mistaken for
// a whole one.
QList<Message> readTs(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message m;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            // The context is named once, before its messages, so it is copied into each. Starting
            // from a fresh Message keeps the source of the one before from leaking in.
            m = Message{context, {}, {}, false};
        } else if (name == QLatin1String("source")) {
            m.source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (name == QLatin1String("translation")) {
            // A finished translation carries no type attribute. It must be looked at before
            // readElementText, which moves the reader on to the end tag, where there are no
            // attributes.
            m.finished = xml.attributes().value(QLatin1String("type")).isEmpty();
            m.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            messages << m;
        }
    }
    return xml.hasError() ? QList<Message>() : messages;
}

// Sorted, since a translation may change the order: "%1 of %2" and "%2 von %1" both give %1, %2.
// Repeats are kept, so dropping one of two %1 shows as a difference.
QStringList placeholders(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("%L?\\d|%n"));
    QStringList found;
    for (auto it = re.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.sort();
    return found;
}

// A doubled ampersand is a literal one and goes first: "&Save && Quit" counts 1, not 3.
int accelerators(const QString& text)
{
    QString t = text;
    t.remove(QStringLiteral("&&"));
    return int(t.count(QLatin1Char('&')));
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyTextIsTranslatedFaithfully_data()
    {
        QTest::addColumn<QString>("ts");
        const QDir dir(QStringLiteral(PITHBOOK_SOURCE_DIR "/share/translations"));
        const QStringList files = dir.entryList({QStringLiteral("*.ts")});
        // An empty directory would leave no row, and so no language checked.
        QVERIFY(!files.isEmpty());
        for (const QString& f : files)
            QTest::newRow(qPrintable(f)) << dir.filePath(f);
    }

    // lupdate merges the texts the sources hold now into a copy of the
    // shipped file: a new or changed text arrives unfinished.
    void everyTextIsTranslatedFaithfully()
    {
        QFETCH(QString, ts);
        QTemporaryDir tmp;
        const QString merged = tmp.filePath(QStringLiteral("merged.ts"));
        QVERIFY(QFile::copy(ts, merged));
        // lupdate writes into the file named after -ts, which is why it gets the copy: the source
        // tree stays as it was.
        QProcess lupdate;
        lupdate.start(QStringLiteral(PITHBOOK_LUPDATE),
                      {QStringLiteral("-no-obsolete"), QStringLiteral("-locations"),
                       QStringLiteral("none"), QStringLiteral(PITHBOOK_SOURCE_DIR "/src"),
                       QStringLiteral("-ts"), merged});
        QVERIFY(lupdate.waitForFinished(120000));
        QCOMPARE(lupdate.exitCode(), 0);

        const QList<Message> messages = readTs(merged);
        // An unreadable file comes back as an empty list, which the loop below would pass without
        // a complaint.
        QVERIFY(messages.size() > 500);
        QStringList problems;
        for (const Message& m : messages) {
            const QString where = m.context + QStringLiteral(": \"") + m.source + QLatin1Char('"');
            // The checks exclude one another, so a text is reported once at most, and an
            // untranslated one is not also blamed for its placeholders.
            if (!m.finished || m.translation.isEmpty())
                problems << where + QStringLiteral(" has no translation");
            else if (placeholders(m.source) != placeholders(m.translation))
                problems << where + QStringLiteral(" loses or adds a placeholder");
            else if (accelerators(m.source) != accelerators(m.translation))
                problems << where + QStringLiteral(" has a different number of accelerators");
        }
        // All texts are gone through before failing, and the first twenty problems are shown
        // together.
        if (!problems.isEmpty())
            QFAIL(qPrintable(problems.mid(0, 20).join(QLatin1Char('\n'))));
    }

    void theDesktopsLanguageIsLoaded()
    {
        // The macro marks the text for lupdate and leaves it untranslated, so the same key serves
        // both lookups.
        const char* file = QT_TRANSLATE_NOOP("MenuBuilder", "&File");
        // Japanese goes first: with German already installed, the lookup would no longer give the
        // source text back.
        QVERIFY(!InstallTranslations(*qApp, QLocale(QLocale::Japanese)));
        QCOMPARE(QCoreApplication::translate("MenuBuilder", file), QString::fromLatin1(file));
        QVERIFY(InstallTranslations(*qApp, QLocale(QLocale::German, QLocale::Austria)));
        QCOMPARE(QCoreApplication::translate("MenuBuilder", file), QStringLiteral("&Datei"));
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
