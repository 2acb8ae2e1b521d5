/*
 * Checks the program's settings against the bytes they leave on disk: defaults, loading, saving,
 * bad values, search history, the login entry and the per-window subkeys. Before a test runs,
 * init() points XDG_CONFIG_HOME at a fresh temporary folder, and a default SettingsStore and the
 * autostart entry then resolve inside it. A test either plants raw INI text with writeBytes() or
 * writeMainKey() and loads it, or saves and inspects the result through mainKeyOnDisk() or
 * copyOfStore(). Checks that concern the whole set of settings walk MainKeyTable(), whose entries
 * tie a name, a type and a default to a member of PithbookSettings.
 */
#include "session/Autostart.h"
#include "session/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace
{

// Visits whichever alternative the setting holds, so one QVariant column can carry expected values
// of different types and a failure message can turn them into text.
QVariant asVariant(const SettingValue& v)
{
    return std::visit([](const auto& x) { return QVariant::fromValue(x); }, v);
}

// A value unlike the default, different for every entry of the table.
SettingValue otherValue(const SettingDef& d, int index)
{
    // The index keeps ints with the same default apart, so a value loaded into the wrong member is
    // noticed: a default of 254 at index 7 becomes 254 + 1000 + 7 = 1261.
    switch (d.type()) {
    case SettingType::Bool:
        return SettingValue(std::in_place_type<bool>, !std::get<bool>(d.defaultValue));
    case SettingType::Int:
        return SettingValue(std::in_place_type<int>, std::get<int>(d.defaultValue) + 1000 + index);
    // The entry's name replaces %1 and makes each text unique. The outer blanks would be trimmed
    // on reading if they were not quoted, and the non-ASCII letters test the encoding.
    case SettingType::String:
        // Characters the INI format has to quote or escape.
        return SettingValue(std::in_place_type<QString>,
                            QStringLiteral("  @%1, a; b = \"c\" \\ ünï €  ").arg(d.name));
    case SettingType::StringList:
        // An item with a comma, one that starts with '@' and an empty one at the end must each
        // come back as an item of its own, in the same place.
        return SettingValue(std::in_place_type<QStringList>,
                            QStringList{QStringLiteral("first"), QStringLiteral("with, comma"),
                                        QStringLiteral("@at"), QString()});
    }
    // Reached only when no case matches. With no default label, a compiler can warn when a new
    // SettingType has no value here.
    return {};
}

QByteArray readBytes(const QString& path)
{
    // A file that cannot be opened reads as empty, so a missing settings file shows up later as
    // missing values, not as an error here.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    // QFile does not create folders, and tests plant files before the program has made its own.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // On failure QVERIFY leaves this helper only; the test is marked as failed, yet its next line
    // still runs.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The destructor of f closes and flushes the file, so it is complete when the caller goes on.
    f.write(bytes);
}

// The values of the main key as they stand in the INI file, as text.
QMap<QString, QString> mainKeyOnDisk(const QString& iniPath)
{
    // Parses the raw text without QSettings, so neither its cache nor its type conversion can hide
    // what was written. Values stay as they stand, with any quotes and escapes.
    QMap<QString, QString> values;
    bool inSection = false;
    const QList<QByteArray> lines = readBytes(iniPath).split('\n');
    for (const QByteArray& raw : lines) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[')) {
            // Decided anew at every header, so a section that follows [Software] switches
            // collecting off again.
            inSection = line == QStringLiteral("[Software]");
            continue;
        }
        // Only the first '=' separates key from value; further ones belong to the value.
        const qsizetype eq = line.indexOf(u'=');
        if (!inSection || eq < 0)
            continue;
        const QString key = line.left(eq);
        const QString prefix = QStringLiteral("Pithbook\\");
        // A second backslash marks a value of a subkey. "Pithbook\MainWindow.Top=11" gives
        // MainWindow.Top with 11, while "Pithbook\ChooseDBForm\Top=-12" is left out.
        if (key.startsWith(prefix) && !key.mid(prefix.size()).contains(u'\\'))
            values.insert(key.mid(prefix.size()), line.mid(eq + 1));
    }
    return values;
}

} // namespace

// Qt Test calls init() and cleanup() around each test function, and around each row of a
// data-driven one, so no row sees files left by another. A slot ending in _data supplies the rows
// for the slot of the same name without that ending.
class TestSettings : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Counts over the whole run and is not reset in init(), so a copy gets a file name not used
    // before.
    int m_copies = 0;

    // Valid only between init() and cleanup(); outside them m_dir is null.
    QString configDir() const { return m_dir->path(); }
    // Must match the place a default SettingsStore picks; firstRunThenEveryValueStored() compares
    // the two.
    QString iniPath() const { return configDir() + QStringLiteral("/Pithbook/Pithbook.ini"); }
    QString autostartFile() const
    {
        return configDir() + QStringLiteral("/autostart/pithbook.desktop");
    }

    // QSettings caches a file it has written; loading a copy makes the values
    // come from the bytes on disk.
    SettingsStore copyOfStore()
    {
        // Needs a settings file that has already been saved. Without one the copy fails and the
        // returned store reads like a first run.
        const QString copy = configDir() + QStringLiteral("/copy%1.ini").arg(++m_copies);
        // QFile::copy does not overwrite, so a leftover of this name would keep its old bytes.
        QFile::remove(copy);
        QFile::copy(iniPath(), copy);
        return SettingsStore(copy);
    }

    // A settings file holding these lines under the main key.
    void writeMainKey(const QStringList& lines)
    {
        // Replaces the whole file. "PithTheme=0" becomes "Pithbook\PithTheme=0" under [Software];
        // nothing is escaped, which lets a test plant malformed values.
        QByteArray text = "[Software]\n";
        for (const QString& line : lines)
            text += "Pithbook\\" + line.toUtf8() + '\n';
        writeBytes(iniPath(), text);
    }

private Q_SLOTS:
    void init()
    {
        // Every save also updates the autostart entry: keep it in the sandbox.
        m_dir = std::make_unique<QTemporaryDir>();
        // A failure in init() keeps Qt Test from running the test function, so nothing is written
        // without a sandbox.
        QVERIFY(m_dir->isValid());
        // Has to come before a test builds its store, because the default paths are derived from
        // this variable.
        qputenv("XDG_CONFIG_HOME", m_dir->path().toUtf8());
    }
    // Destroying the QTemporaryDir deletes the folder with all that the test wrote into it.
    void cleanup() { m_dir.reset(); }

    // ---- the table --------------------------------------------------------------

    void tableCoversEveryMember()
    {
        // Names are unique, and the fields of the table tile the struct with
        // nothing but padding between them: a member without an entry, or two
        // entries on one member, shows up here.
        PithbookSettings s;
        // Offsets are measured from this one object, so the pointers that field() returns must
        // point into the same s.
        const auto* base = reinterpret_cast<const char*>(&s);
        struct Span {
            std::ptrdiff_t offset;
            std::size_t size, align;
            QString name;
        };
        std::vector<Span> spans;
        QSet<QString> names;
        for (const SettingDef& d : MainKeyTable()) {
            // A name is the key in the INI file, so two entries sharing one would overwrite each
            // other's value.
            QVERIFY2(!names.contains(d.name), qPrintable(d.name));
            names.insert(d.name);
            // The pointer's type yields the size and alignment of the member itself; for a QString
            // that is the object in the struct, not its text.
            std::visit(
                [&](auto* p) {
                    using T = std::remove_pointer_t<decltype(p)>;
                    spans.push_back(
                        {reinterpret_cast<const char*>(p) - base, sizeof(T), alignof(T), d.name});
                },
                d.field(s));
        }
        // The table need not follow the order of declaration, but the gap check below compares
        // neighbours in memory.
        std::sort(spans.begin(), spans.end(),
                  [](const Span& a, const Span& b) { return a.offset < b.offset; });
        std::ptrdiff_t end = 0;
        for (const Span& span : spans) {
            // Two entries on one member have the same offset, so the second starts before the end
            // of the first.
            QVERIFY2(span.offset >= end, qPrintable(span.name + " overlaps the entry before"));
            // Padding is always smaller than the alignment of what follows. After a bool at offset
            // 4, end is 5; an int at offset 8 leaves a gap of 3, below 4, and passes. With an
            // unlisted int between them the next one sits at 12, and the gap of 7 fails.
            QVERIFY2(span.offset - end < std::ptrdiff_t(span.align),
                     qPrintable("a member without an entry lies before " + span.name));
            end = span.offset + std::ptrdiff_t(span.size);
        }
        // The same rule for the tail: padding after the last member is smaller than the struct's
        // own alignment, so a larger rest means an unlisted last member.
        QVERIFY(std::ptrdiff_t(sizeof(PithbookSettings)) - end <
                std::ptrdiff_t(alignof(PithbookSettings)));
    }

    void defaults_data()
    {
        // The expected values are spelled out here and not taken from the table, so a default
        // changed by accident fails a row.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("position") << "MainWindow.Left" << QVariant(254);
        QTest::newRow("not maximized") << "MainWindow.Maximized" << QVariant(false);
        QTest::newRow("single instance") << "OnlyAllowOneInstance" << QVariant(true);
        // This is 0x80000008 read as a signed 32-bit number: 2147483656 - 4294967296 =
        // -2147483640.
        QTest::newRow("system text colour") << "ListRatingTextColorDef" << QVariant(-2147483640);
        QTest::newRow("purple band") << "ListRatingTextColor05" << QVariant(0x800080);
        // Blue sits in the high byte, so colours are stored as 0xBBGGRR and not in the 0xRRGGBB
        // order of QRgb. The purple row cannot show this, as its red and blue bytes are equal.
        QTest::newRow("blue band") << "ListRatingTextColor09" << QVariant(0xFF0000);
        // A number at the end of a name is a zero-based index into an array member, as
        // vstAuthors.ListViewColVis.1 is vstAuthorsColVis[1].
        QTest::newRow("quotation width") << "qvdt.ListViewColWid.4" << QVariant(200);
        QTest::newRow("source hidden") << "qvdt.ListViewColVis.5" << QVariant(false);
        QTest::newRow("owner shown") << "qvdt.ListViewColVis.12" << QVariant(true);
        QTest::newRow("owner width") << "qvdt.ListViewColWid.12" << QVariant(47);
        QTest::newRow("quotes unsorted") << "qvdt.Header.SortColumn" << QVariant(-1);
        QTest::newRow("author name width") << "vstAuthors.ListViewColWid.0" << QVariant(164);
        QTest::newRow("footer") << "footer_text"
                                << QVariant(QStringLiteral("Page: [PageNumber] of [PageCount]"));
        QTest::newRow("hotkey") << "AddURL_hotkeytext" << QVariant(QStringLiteral("None"));
        QTest::newRow("database") << "CurrentDatabaseName" << QVariant(QStringLiteral("Default"));
    }
    void defaults()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        const SettingDef* d = FindSetting(name);
        // FindSetting() gives a null pointer for an unknown name, so this has to come before the
        // first use of d.
        QVERIFY(d);
        // A default can be seen in two places, a freshly built struct and the table entry. Both
        // must agree, or a first run would differ from a fallback after a bad value.
        QCOMPARE(asVariant(d->get(PithbookSettings())), value);
        QCOMPARE(asVariant(d->defaultValue), value);
    }

    // ---- loading and saving ---------------------------------------------------------

    void firstRunThenEveryValueStored()
    {
        SettingsStore store;
        QCOMPARE(store.location(), QDir::toNativeSeparators(iniPath()));
        PithbookSettings s;
        // A missing file is a normal first run and yields no message.
        QCOMPARE(LoadSettings(store, s), QStringList());
        QVERIFY(s == PithbookSettings());
        QVERIFY(!QFile::exists(iniPath())); // reading creates nothing

        const SettingsSaveResult r = SaveSettings(store, s);
        QVERIFY(r.ok);
        QCOMPARE(r.messages, QStringList());

        const QMap<QString, QString> disk = mainKeyOnDisk(iniPath());
        // Values equal to their default are written too, so after one save the file names every
        // entry of the table.
        for (const SettingDef& d : MainKeyTable())
            QVERIFY2(disk.contains(d.name), qPrintable(d.name));
        // The history's count is stored even when there are no entries.
        QCOMPARE(disk.value(QStringLiteral("MRU.SearchForItems")), QStringLiteral("0"));
        // Booleans as numbers; the system colour as a signed 32-bit number.
        QCOMPARE(disk.value(QStringLiteral("showhints")), QStringLiteral("1"));
        QCOMPARE(disk.value(QStringLiteral("MainWindow.Maximized")), QStringLiteral("0"));
        QCOMPARE(disk.value(QStringLiteral("ListRatingTextColorDef")),
                 QStringLiteral("-2147483640"));
        // Replaced whole: nothing but the file is left beside it.
        QCOMPARE(QDir(configDir() + QStringLiteral("/Pithbook")).entryList(QDir::Files),
                 QStringList{QStringLiteral("Pithbook.ini")});
    }

    // Gives the entries values unlike their defaults, saves, and loads from a copy. The comparison
    // goes entry by entry first, so that a failure names the setting, and then over the whole
    // struct.
    void roundTripEveryValue()
    {
        const auto& table = MainKeyTable();
        PithbookSettings saved;
        for (int i = 0; i < int(table.size()); ++i) {
            const SettingDef& d = table[std::size_t(i)];
            // Maximized would keep the geometry from being written; it has its own test.
            if (d.name != QStringLiteral("MainWindow.Maximized"))
                d.set(saved, otherValue(d, i));
        }
        SettingsStore store;
        QVERIFY(SaveSettings(store, saved).ok);

        const SettingsStore disk = copyOfStore();
        PithbookSettings loaded;
        QCOMPARE(LoadSettings(disk, loaded), QStringList());
        for (const SettingDef& d : table) {
            // Loading passes over an entry flagged WriteOnly, so the default is expected there and
            // not the saved value.
            const SettingValue want =
                (d.flags & SettingDef::WriteOnly) ? d.defaultValue : d.get(saved);
            QVERIFY2(d.get(loaded) == want,
                     qPrintable(QStringLiteral("%1: got %2, want %3")
                                    .arg(d.name, asVariant(d.get(loaded)).toString(),
                                         asVariant(want).toString())));
        }
        // Never read back, but stored.
        QCOMPARE(disk.open()->value(QStringLiteral("Software/Pithbook/LastSearchText")).toString(),
                 saved.LastSearchText);

        // The struct's own comparison is used last; LastSearchText is put back to its default
        // because loading does not fill it.
        PithbookSettings expected = saved;
        expected.LastSearchText = PithbookSettings().LastSearchText;
        QVERIFY(loaded == expected);
    }

    // While the window is maximized, a save must leave the six geometry keys alone, so the normal
    // window's place and size survive. Loading then has to pass over them as well.
    void maximizedKeepsStoredGeometry()
    {
        SettingsStore store;
        PithbookSettings s;
        s.MainWindowTop = 11;
        s.MainWindowLeft = 22;
        s.MainWindowWidth = 333;
        s.MainWindowHeight = 444;
        s.LastHClientWidth = 555;
        s.LastVClientHeight = 666;
        QVERIFY(SaveSettings(store, s).ok);

        // If these full-screen figures were written, they would replace 11, 22, 333, 444, 555 and
        // 666 from the first save.
        s.MainWindowMaximized = true;
        s.MainWindowTop = 0;
        s.MainWindowLeft = 0;
        s.MainWindowWidth = 1920;
        s.MainWindowHeight = 1080;
        s.LastHClientWidth = 1900;
        s.LastVClientHeight = 1000;
        s.LastHX = 7; // not window geometry: always written
        QVERIFY(SaveSettings(store, s).ok);

        const QMap<QString, QString> disk = mainKeyOnDisk(iniPath());
        QCOMPARE(disk.value(QStringLiteral("MainWindow.Maximized")), QStringLiteral("1"));
        QCOMPARE(disk.value(QStringLiteral("MainWindow.Top")), QStringLiteral("11"));
        QCOMPARE(disk.value(QStringLiteral("MainWindow.Left")), QStringLiteral("22"));
        QCOMPARE(disk.value(QStringLiteral("MainWindow.Width")), QStringLiteral("333"));
        QCOMPARE(disk.value(QStringLiteral("MainWindow.Height")), QStringLiteral("444"));
        QCOMPARE(disk.value(QStringLiteral("LastHClientWidth")), QStringLiteral("555"));
        QCOMPARE(disk.value(QStringLiteral("LastVClientHeight")), QStringLiteral("666"));
        QCOMPARE(disk.value(QStringLiteral("LastHX")), QStringLiteral("7"));

        // A maximized start leaves the geometry at its defaults.
        PithbookSettings loaded;
        // The file still holds 11 and 333 here, yet the loaded struct must show the defaults,
        // because the stored Maximized is 1.
        QCOMPARE(LoadSettings(copyOfStore(), loaded), QStringList());
        const PithbookSettings defaults;
        QVERIFY(loaded.MainWindowMaximized);
        QCOMPARE(loaded.MainWindowTop, defaults.MainWindowTop);
        QCOMPARE(loaded.MainWindowWidth, defaults.MainWindowWidth);
        QCOMPARE(loaded.LastHClientWidth, defaults.LastHClientWidth);
        QCOMPARE(loaded.LastHX, 7);
    }

    void wrongTypedValue_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        const QString notWhole = QStringLiteral(
            "The setting \"%1\" has a value that is not a whole number; its default is used.");
        QTest::newRow("int text") << "MainWindow.Top=abc" << notWhole.arg("MainWindow.Top");
        // An empty value counts as a wrong one; it is not read as zero.
        QTest::newRow("int empty") << "SnapThreshold=" << notWhole.arg("SnapThreshold");
        QTest::newRow("int fraction") << "SnapThreshold=12.5" << notWhole.arg("SnapThreshold");
        // 4294967296 is 2 to the power of 32, one more than an unsigned 32-bit number can hold.
        // Values up to that limit are accepted in their unsigned form, see acceptedForms_data().
        QTest::newRow("int beyond 32 bits")
            << "header_FontColor=4294967296" << notWhole.arg("header_FontColor");
        // Booleans are stored as numbers, so the word is refused although it looks plausible.
        QTest::newRow("bool word")
            << "showhints=true"
            << "The setting \"showhints\" has a value that is not a number (0 for off, 1 for on); "
               "its default is used.";
        QTest::newRow("history count")
            << "MRU.SearchForItems=many" << notWhole.arg("MRU.SearchForItems");
        // QSettings reads "@Invalid()" as an invalid QVariant, which is how a value that is no
        // text can be planted in a text file.
        QTest::newRow("string invalid")
            << "CurrentDatabaseName=@Invalid()"
            << "The setting \"CurrentDatabaseName\" has a value that is not text; its default is "
               "used.";
    }
    void wrongTypedValue()
    {
        QFETCH(QString, line);
        QFETCH(QString, message);
        const QString name = line.left(line.indexOf(u'='));
        // Good values before and after the bad one, the last one last in the table.
        writeMainKey({QStringLiteral("MainWindow.Left=300"), line,
                      QStringLiteral("LastVstWidth=301"),
                      QStringLiteral("vstAuthors.ListViewColVis.1=0")});
        PithbookSettings s;
        // Exactly one message is allowed, so the good neighbours must not be reported.
        QCOMPARE(LoadSettings(SettingsStore(), s), QStringList{message});

        const SettingDef* d = FindSetting(name);
        QVERIFY(d);
        QVERIFY(d->get(s) == d->defaultValue);
        // One bad value does not end the loading: settings on both sides of it still arrive.
        QCOMPARE(s.MainWindowLeft, 300);
        QCOMPARE(s.LastVstWidth, 301);
        QCOMPARE(s.vstAuthorsColVis[1], false);
    }

    void acceptedForms_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QVariant>("value");
        // Blanks around the name and the value are dropped.
        QTest::newRow("negative, spaced") << "MainWindow.Top = -5 " << QVariant(-5);
        // The registry's unsigned view of a DWORD.
        QTest::newRow("DWORD form") << "ListRatingTextColorDef=2147483656" << QVariant(-2147483640);
        // Zero is off and another number is on, so 2 is no error.
        QTest::newRow("bool not 0") << "showhints=2" << QVariant(true);
        QTest::newRow("bool 0") << "WarnIfDeleting=0" << QVariant(false);
        // QSettings takes an unquoted comma as a list separator and delivers two pieces; loading
        // has to give back the single text.
        QTest::newRow("bare comma") << "header_text=a, b" << QVariant(QStringLiteral("a, b"));
        // The quotes keep the outer blanks, which would otherwise be trimmed.
        QTest::newRow("quoted") << "footer_text=\" x; y \"" << QVariant(QStringLiteral(" x; y "));
    }
    void acceptedForms()
    {
        QFETCH(QString, line);
        QFETCH(QVariant, value);
        writeMainKey({line});
        PithbookSettings s;
        QCOMPARE(LoadSettings(SettingsStore(), s), QStringList());
        // The "negative, spaced" row has a blank before '=', which is not part of the name.
        const SettingDef* d = FindSetting(line.left(line.indexOf(u'=')).trimmed());
        QVERIFY(d);
        QCOMPARE(asVariant(d->get(s)), value);
    }

    // A line without '=' makes the file malformed. Loading must still take the good lines, set a
    // copy of the file aside and tell the user once.
    void damagedFileKeptAndReported()
    {
        const QByteArray text = "[Software]\n"
                                "Pithbook\\PithTheme=0\n"
                                "this line is no setting\n"
                                "Pithbook\\SnapThreshold=30\n";
        writeBytes(iniPath(), text);
        SettingsStore store;
        PithbookSettings s;
        const QStringList messages = LoadSettings(store, s);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(QStringLiteral("could not be read; a copy")),
                 qPrintable(messages[0]));
        // One of these stands before the bad line and the other after it, so reading does not stop
        // at the damage.
        QCOMPARE(s.PithTheme, 0);
        QCOMPARE(s.SnapThreshold, 30);
        const QStringList copies = QDir(configDir() + QStringLiteral("/Pithbook"))
                                       .entryList({QStringLiteral("Pithbook.ini.unread-*")});
        QCOMPARE(copies.size(), 1);
        // The copy must equal the original byte for byte, because the next save rewrites the
        // original without the unreadable line.
        QCOMPARE(readBytes(configDir() + QStringLiteral("/Pithbook/") + copies[0]), text);

        // Rewriting the damaged file is a successful save, also when this
        // process meets the damage only while saving.
        const QString other = configDir() + QStringLiteral("/other.ini");
        writeBytes(other, text);
        // The first path was already loaded above; the second is met for the first time inside
        // SaveSettings().
        for (const QString& path : {iniPath(), other}) {
            SettingsStore target(path);
            const SettingsSaveResult r = SaveSettings(target, s);
            QVERIFY2(r.ok, qPrintable(path));
            QCOMPARE(r.messages, QStringList());
            QVERIFY(!readBytes(path).contains("this line is no setting"));
        }
    }

    void saveFailureReported()
    {
        // The settings folder cannot be made: a file stands in its place.
        writeBytes(configDir() + QStringLiteral("/Pithbook"), "not a folder");
        SettingsStore store;
        PithbookSettings s;
        // With the folder's place taken, loading behaves as on a first run; only the save reports
        // trouble.
        QCOMPARE(LoadSettings(store, s), QStringList());
        const SettingsSaveResult r = SaveSettings(store, s);
        // ok tells whether the settings themselves were stored. A failed autostart entry leaves it
        // true, see autostartFailureReported().
        QVERIFY(!r.ok);
        QCOMPARE(r.messages.size(), 1);
        QVERIFY2(r.messages[0].contains(store.location()), qPrintable(r.messages[0]));
    }

    // The history is stored as a count, MRU.SearchForItems, and one key per entry numbered from 0.
    // The order is kept as given: Banana stays first and is not sorted.
    void history()
    {
        SettingsStore store;
        PithbookSettings s;
        s.SearchHistory = {QStringLiteral("Banana"), QStringLiteral("apple"),
                           QStringLiteral("cherry")};
        s.LastSearchText = QStringLiteral("apple");
        QVERIFY(SaveSettings(store, s).ok);
        QMap<QString, QString> disk = mainKeyOnDisk(iniPath());
        QCOMPARE(disk.value(QStringLiteral("MRU.SearchForItems")), QStringLiteral("3"));
        QCOMPARE(disk.value(QStringLiteral("MRU.SearchFor0")), QStringLiteral("Banana"));
        QCOMPARE(disk.value(QStringLiteral("MRU.SearchFor2")), QStringLiteral("cherry"));

        // A shorter history leaves the old entries in place; the count rules.
        s.SearchHistory = {QStringLiteral("kiwi")};
        QVERIFY(SaveSettings(store, s).ok);
        // The map is a snapshot of the file, so it has to be read again after the second save.
        disk = mainKeyOnDisk(iniPath());
        QCOMPARE(disk.value(QStringLiteral("MRU.SearchForItems")), QStringLiteral("1"));
        QCOMPARE(disk.value(QStringLiteral("MRU.SearchFor1")), QStringLiteral("apple"));
        PithbookSettings loaded;
        QCOMPARE(LoadSettings(copyOfStore(), loaded), QStringList());
        // SearchFor1 and SearchFor2 are still in the file, but with a count of 1 only entry 0 is
        // taken.
        QCOMPARE(loaded.SearchHistory, QStringList{QStringLiteral("kiwi")});
    }

    void historyWithGaps()
    {
        // Missing entries are skipped, entries at or past the count and
        // misnumbered ones ignored, a huge count costs nothing.
        writeMainKey(
            {QStringLiteral("MRU.SearchForItems=2000000000"), QStringLiteral("MRU.SearchFor3=d"),
             QStringLiteral("MRU.SearchFor0=a"), QStringLiteral("MRU.SearchFor01=x"),
             QStringLiteral("MRU.SearchFor2=@Invalid()"), QStringLiteral("MRU.SearchFor10=k")});
        PithbookSettings s;
        // The invalid entry 2 is reported and dropped, while the gaps at 1 and 4 to 9 pass in
        // silence.
        QCOMPARE(LoadSettings(SettingsStore(), s),
                 QStringList{QStringLiteral("The setting \"MRU.SearchFor2\" has a value that is "
                                            "not text; it is left out.")});
        // Entries come in the order of their numbers, not of the file's lines or the alphabet: 0,
        // 3, 10 gives a, d, k. "01" is not how the number 1 is written, so x stays out.
        QCOMPARE(s.SearchHistory,
                 (QStringList{QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("k")}));

        // A count of 2 admits the numbers 0 and 1. Entry 0 is missing and entry 2 lies past the
        // count, which leaves b.
        writeMainKey({QStringLiteral("MRU.SearchForItems=2"), QStringLiteral("MRU.SearchFor1=b"),
                      QStringLiteral("MRU.SearchFor2=c")});
        PithbookSettings t;
        // The default path was loaded above and rewritten since then from outside QSettings; a
        // copy under a new name is sure to be read afresh.
        QCOMPARE(LoadSettings(copyOfStore(), t), QStringList());
        QCOMPARE(t.SearchHistory, QStringList{QStringLiteral("b")});
    }

    // ---- start at login ------------------------------------------------------------

    void autostartWrittenAndRemoved()
    {
        // RunAtStartUp has two effects, a value in the settings file and a desktop entry in the
        // autostart folder. SaveSettings() has to keep both in step.
        SettingsStore store;
        PithbookSettings s;
        s.RunAtStartUp = true;
        SettingsSaveResult r = SaveSettings(store, s);
        QVERIFY(r.ok);
        QCOMPARE(r.messages, QStringList());
        QVERIFY(Autostart::isEnabled());
        QCOMPARE(Autostart::desktopFilePath(), autostartFile());

        // Split into whole lines, so that text merely contained in a longer line does not pass.
        const QStringList lines = QString::fromUtf8(readBytes(autostartFile())).split(u'\n');
        QVERIFY(lines.contains(QStringLiteral("[Desktop Entry]")));
        QVERIFY(lines.contains(QStringLiteral("Type=Application")));
        QVERIFY(lines.contains(QStringLiteral("Name=Pithbook")));
        QVERIFY(lines.contains(QStringLiteral("X-GNOME-Autostart-enabled=true")));
        const QString program = QCoreApplication::applicationFilePath();
        QVERIFY(QFileInfo(program).isAbsolute());
        QVERIFY2(lines.contains(QStringLiteral("Exec=") + Autostart::execArgument(program)),
                 qPrintable(lines.join(u'|')));

        // A run given its data folder starts at log-in with the same one.
        QVERIFY(SaveSettings(store, s, {"--data-dir", "/home/a b/My Quotes"}).ok);
        // Each argument is quoted on its own, which keeps the blank in the path from splitting it.
        // The closing newline shows that nothing follows on the line.
        QVERIFY(QString::fromUtf8(readBytes(autostartFile()))
                    .contains(QStringLiteral("Exec=") + Autostart::execArgument(program) +
                              " \"--data-dir\" \"/home/a b/My Quotes\"\n"));

        // Saving with the setting off must delete the entry that the earlier saves wrote.
        s.RunAtStartUp = false;
        r = SaveSettings(store, s);
        QVERIFY(r.ok);
        QCOMPARE(r.messages, QStringList());
        QVERIFY(!QFileInfo::exists(autostartFile()));
        QVERIFY(!Autostart::isEnabled());
        // Nothing to remove is no failure.
        QCOMPARE(SaveSettings(store, s).messages, QStringList());
    }

    void autostartFailureReported_data()
    {
        QTest::addColumn<bool>("runAtStartUp");
        QTest::addColumn<QString>("blocker"); // a file standing where a folder must go
        QTest::addColumn<QString>("message");
        // A plain file has the folder's name, so the entry cannot be created below it.
        QTest::newRow("cannot write") << true << "autostart"
                                      << "Pithbook could not be set to start when you log in";
        // Here writeBytes() makes pithbook.desktop a folder with a file in it, which cannot be
        // removed as a plain file.
        QTest::newRow("cannot remove")
            << false << "autostart/pithbook.desktop/inside"
            << "Pithbook could not be kept from starting when you log in";
    }
    void autostartFailureReported()
    {
        QFETCH(bool, runAtStartUp);
        QFETCH(QString, blocker);
        QFETCH(QString, message);
        writeBytes(configDir() + u'/' + blocker, "in the way");

        SettingsStore store;
        PithbookSettings s;
        s.RunAtStartUp = runAtStartUp;
        s.PithTheme = 0;
        const SettingsSaveResult r = SaveSettings(store, s);
        // The settings were stored, so the save counts as a success and the login entry's failure
        // comes only as a message.
        QVERIFY(r.ok);
        QCOMPARE(r.messages.size(), 1);
        QVERIFY2(r.messages[0].startsWith(message), qPrintable(r.messages[0]));
        QVERIFY2(r.messages[0].endsWith(QStringLiteral("The other settings were saved.")),
                 qPrintable(r.messages[0]));

        PithbookSettings loaded;
        QCOMPARE(LoadSettings(copyOfStore(), loaded), QStringList());
        QCOMPARE(loaded.PithTheme, 0);
        // The user's choice is stored even though the desktop entry does not match it.
        QCOMPARE(loaded.RunAtStartUp, runAtStartUp);
    }

    // The expected text passes through two layers: quoting puts a backslash before a quote, a
    // dollar sign or a backslash, then the desktop file's string escaping doubles every backslash.
    // A quote thus ends up with two backslashes before it.
    void execArgument_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/usr/bin/pithbook"
                               << "\"/usr/bin/pithbook\"";
        QTest::newRow("space") << "/opt/my apps/pithbook"
                               << "\"/opt/my apps/pithbook\"";
        // A quoted '$' is "\$", whose backslash the string escapes double.
        QTest::newRow("dollar") << "/opt/a$b/pithbook"
                                << "\"/opt/a\\\\$b/pithbook\"";
        // One backslash becomes two by quoting and four by escaping; the C++ literal needs eight
        // to spell them.
        QTest::newRow("backslash") << "/opt/a\\b/pithbook"
                                   << "\"/opt/a\\\\\\\\b/pithbook\"";
        QTest::newRow("quote") << "/opt/a\"b/pithbook"
                               << "\"/opt/a\\\\\"b/pithbook\"";
        // In an Exec line a percent sign starts a field code, so a literal one is written twice.
        QTest::newRow("percent") << "/opt/100%/pithbook"
                                 << "\"/opt/100%%/pithbook\"";
    }
    void execArgument()
    {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QCOMPARE(Autostart::execArgument(program), exec);
    }

    // ---- program entry and subkeys ------------------------------------------------------

    void entrySettings_data()
    {
        QTest::addColumn<QStringList>("lines"); // empty: no settings file
        QTest::addColumn<bool>("showSplash");
        QTest::addColumn<bool>("oneInstance");
        // A first run is one copy only, so two windows never edit one database.
        QTest::newRow("no file") << QStringList() << true << true;
        // At entry a stored key without the value means off, although the table's default is on.
        QTest::newRow("key without them") << QStringList{"PithTheme=0"} << true << false;
        QTest::newRow("stored") << QStringList{"ShowSplash=0", "OnlyAllowOneInstance=1"} << false
                                << true;
        // A value of the wrong type gives the same result as a missing one in the row "key without
        // them".
        QTest::newRow("wrong types")
            << QStringList{"ShowSplash=no", "OnlyAllowOneInstance=yes"} << true << false;
    }
    void entrySettings()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, showSplash);
        QFETCH(bool, oneInstance);
        // An empty list must leave the file absent, since a file with only the section header
        // would be a different case.
        if (!lines.isEmpty())
            writeMainKey(lines);
        const EntrySettings e = ReadEntrySettings(SettingsStore());
        QCOMPARE(e.ShowSplash, showSplash);
        QCOMPARE(e.OnlyAllowOneInstance, oneInstance);
    }

    void entrySettingsAfterFirstClose()
    {
        // Absent from stored settings means off at entry; the first save stores the
        // table's default, on.
        SettingsStore store;
        QVERIFY(SaveSettings(store, PithbookSettings()).ok);
        // The file now holds the value explicitly, so the rule that an absent one means off no
        // longer applies.
        QVERIFY(ReadEntrySettings(copyOfStore()).OnlyAllowOneInstance);
    }

    // Writes one value of each kind into window subkeys, then checks the raw text, the reading
    // from a copy, and that a full save leaves the subkeys alone.
    void subkeys()
    {
        SettingsStore store;
        const QString form = QString::fromLatin1(SettingsKeys::ChooseDBForm);
        QVERIFY(!store.keyExists(form));
        // The result is an optional, and '!' asks whether a value is there, not whether it is
        // zero.
        QVERIFY(!store.readSubkeyInt(form, QStringLiteral("Top")));

        QVERIFY(store.writeSubkeyInt(form, QStringLiteral("Top"), -12));
        QVERIFY(store.writeSubkeyBool(QString::fromLatin1(SettingsKeys::PrintPreview),
                                      QStringLiteral("Maximized"), true));
        QVERIFY(store.writeSubkeyString(QString::fromLatin1(SettingsKeys::Search),
                                        QStringLiteral("name"), QStringLiteral("a, b")));
        const QString quoteForm = QString::fromLatin1(SettingsKeys::QuoteForm);
        // A list is laid out like the search history: the count under the first name, each item
        // under the prefix plus its number from 0. Faber is therefore MRU.PubNames.1.
        QVERIFY(store.writeSubkeyList(quoteForm, QStringLiteral("MRU.PubNames.count"),
                                      QStringLiteral("MRU.PubNames."),
                                      {QStringLiteral("Penguin"), QStringLiteral("Faber")}));

        // On disk under the main key's group path, names as given.
        const QString text = QString::fromUtf8(readBytes(iniPath()));
        QVERIFY2(text.contains(QStringLiteral("Pithbook\\ChooseDBForm\\Top=-12")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Pithbook\\PrintPreview\\Maximized=1")));
        QVERIFY(text.contains(QStringLiteral("Pithbook\\QuoteForm\\MRU.PubNames.1=Faber")));

        const SettingsStore disk = copyOfStore();
        QVERIFY(disk.keyExists(form));
        QVERIFY(!disk.keyExists(QString::fromLatin1(SettingsKeys::AuthorForm)));
        // The names come back in alphabetical order; QuoteForm was written after Search.
        QCOMPARE(disk.subkeyNames(QString::fromLatin1(SettingsKeys::Main)),
                 (QStringList{"ChooseDBForm", "PrintPreview", "QuoteForm", "Search"}));
        // An absent value would turn into 0 here and fail the comparison.
        QCOMPARE(disk.readSubkeyInt(form, QStringLiteral("Top")).value_or(0), -12);
        QCOMPARE(disk.readSubkeyBool(QString::fromLatin1(SettingsKeys::PrintPreview),
                                     QStringLiteral("Maximized"))
                     .value_or(false),
                 true);
        QCOMPARE(
            disk.readSubkeyString(QString::fromLatin1(SettingsKeys::Search), QStringLiteral("name"))
                .value_or(QString()),
            QStringLiteral("a, b"));
        QCOMPARE(disk.readSubkeyList(quoteForm, QStringLiteral("MRU.PubNames.count"),
                                     QStringLiteral("MRU.PubNames.")),
                 (QStringList{QStringLiteral("Penguin"), QStringLiteral("Faber")}));
        // A text where a number belongs reads as absent.
        QVERIFY(
            !disk.readSubkeyInt(QString::fromLatin1(SettingsKeys::Search), QStringLiteral("name")));

        // Subkeys and the main key live side by side.
        PithbookSettings s;
        s.PithTheme = 0;
        // Saving the main key replaces the settings file, and the subkeys written earlier must be
        // carried along.
        QVERIFY(SaveSettings(store, s).ok);
        QCOMPARE(store.readSubkeyInt(form, QStringLiteral("Top")).value_or(0), -12);
    }

    void subkeyWriteFailure()
    {
        // A plain file stands where the store's folder would have to be, so the write has to fail
        // and return false instead of passing unnoticed.
        writeBytes(configDir() + QStringLiteral("/blocked"), "a file");
        SettingsStore store(configDir() + QStringLiteral("/blocked/Pithbook.ini"));
        QVERIFY(!store.writeSubkeyInt(QString::fromLatin1(SettingsKeys::ChooseDBForm),
                                      QStringLiteral("Top"), 1));
    }
};

// Creates a QCoreApplication, so no display is needed; applicationFilePath() in the autostart test
// depends on that object.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
