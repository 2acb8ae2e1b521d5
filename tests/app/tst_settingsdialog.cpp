// The settings dialog: every control over its stored value, Cancel and
// "Apply" as the user meets them, the rules of its controls, and snapping the
// window to the desktop edges.

#include "WindowFixture.h"
#include "app/SettingsDialog.h"
#include "session/Autostart.h"
#include "session/Settings.h"
#include "session/WindowSnap.h"
#include "quotelist/QuoteListView.h"
#include "ui/Ask.h"
#include "ui/MessageDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

using namespace SettingsPage;

namespace
{

// Both onDisk() and writeIni() open this group, so tests pass bare key names. "SnapThreshold"
// stands for "Software/Pithbook/SnapThreshold" in the file.
const QString kMainGroup = QStringLiteral("Software/Pithbook");

QString key(const Control& c)
{
    return QString::fromLatin1(c.setting);
}

// The control's key must be a known setting, because the pointer is used right after the
// assertion. everyControlHasItsSettingAndWidget() therefore checks FindSetting() on its own before
// it asks for the definition.
const SettingDef& def(const Control& c)
{
    const SettingDef* d = FindSetting(key(c));
    Q_ASSERT(d);
    return *d;
}

// A value unlike the default, for the control in row `i`.
SettingValue otherThanDefault(const Control& c, int i)
{
    // These values must also differ from what change() sets later: 25 against 42 for numbers, 9
    // against 4 for date formats. The row number goes into the colours, so row 3 gives 0x102033
    // and two colour controls with crossed keys would show up as a mismatch.
    switch (c.kind) {
    case ControlKind::Check:
    case ControlKind::RadioPair:
        return !std::get<bool>(def(c).defaultValue);
    case ControlKind::Number:
        return 25;
    case ControlKind::DateFormat:
        return 9;
    case ControlKind::Colour:
        return int(0x102030 + i);
    case ControlKind::HotKey:
        return QStringLiteral("Ctrl+Alt+Q");
    }
    return {};
}

// As the store holds it: booleans as 0 and 1.
QVariant stored(const SettingValue& v)
{
    // The variant is asked type by type. What is neither bool nor int has to be a string, as
    // std::get throws on any other alternative.
    if (const bool* b = std::get_if<bool>(&v))
        return int(*b);
    if (const int* n = std::get_if<int>(&v))
        return *n;
    return std::get<QString>(v);
}

// Gives a value in the type stored() uses, so that the two can be compared directly. The text "25"
// comes back as the int 25, "Ctrl+Alt+Q" stays text, and a missing key gives an invalid QVariant,
// which is equal to neither.
QVariant onDisk(const QString& iniPath, const QString& name)
{
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(kMainGroup);
    const QVariant v = ini.value(name);
    // The INI file gives every value back as text.
    bool isNumber = false;
    const int n = v.toString().toInt(&isNumber);
    return isNumber ? QVariant(n) : v;
}

// Gives null when no child has both this name and this type, after a warning that names it.
// shown() and change() use the result unchecked, so the names in the controls table have to match
// the dialog's widgets.
template <typename T> T* child(QWidget& w, const QString& name)
{
    T* found = w.findChild<T*>(name);
    if (!found)
        qWarning("no control %s", qPrintable(name));
    return found;
}

// What the control shows, as a setting value.
SettingValue shown(QWidget& d, const Control& c)
{
    const QString name = QString::fromLatin1(c.objectName);
    switch (c.kind) {
    case ControlKind::Check:
        return child<QCheckBox>(d, name)->isChecked();
    case ControlKind::RadioPair: {
        const bool yes = child<QRadioButton>(d, name)->isChecked();
        // Exactly one button of the pair may be checked. If both or neither are, a string is
        // returned: it cannot equal the bool the caller expects, so the comparison fails instead
        // of passing by luck.
        if (yes == child<QRadioButton>(d, name + "No")->isChecked())
            return QStringLiteral("both buttons alike");
        return yes;
    }
    case ControlKind::Number:
        return child<QSpinBox>(d, name)->value();
    case ControlKind::DateFormat:
        return child<QComboBox>(d, name)->currentIndex();
    case ControlKind::Colour:
        return int(child<TColourSample>(d, name)->colour());
    case ControlKind::HotKey:
        return child<THotKeyEdit>(d, name)->shortcutText();
    }
    return {};
}

// Changes the control as a user would and gives what it then holds.
SettingValue change(QWidget& d, const Control& c, int i)
{
    // Buttons are clicked rather than set, so the dialog's own handlers run as they do for a user.
    // A click on a disabled button does nothing, so the control has to be usable when this is
    // called.
    const QString name = QString::fromLatin1(c.objectName);
    switch (c.kind) {
    case ControlKind::Check: {
        auto* box = child<QCheckBox>(d, name);
        box->click();
        return box->isChecked();
    }
    case ControlKind::RadioPair: {
        const bool wasYes = child<QRadioButton>(d, name)->isChecked();
        // The button that is not checked gets the click, since clicking the checked one of an
        // exclusive pair changes nothing. The "No" button bears the name of the other with "No"
        // added.
        child<QRadioButton>(d, wasYes ? name + "No" : name)->click();
        return !wasYes;
    }
    case ControlKind::Number:
        child<QSpinBox>(d, name)->setValue(42);
        return 42;
    case ControlKind::DateFormat:
        child<QComboBox>(d, name)->setCurrentIndex(4);
        return 4;
    case ControlKind::Colour:
        // Half the rows through the colour dialog, half by "use default".
        if (i % 2 == 0) {
            // The answer has to be queued before the click, because the click is what asks for the
            // colour.
            AskSeam::queueColor(QColor(0x11, 0x22, i));
            child<QToolButton>(d, name + "Pick")->click();
            // Colours are held with red in the lowest byte and blue in the highest, the reverse of
            // the usual RRGGBB. For row 2, QColor(0x11, 0x22, 2) becomes 0x022211.
            return int(0x11 | (0x22 << 8) | (i << 16));
        }
        child<QPushButton>(d, name + "Default")->click();
        return clWindowText;
    case ControlKind::HotKey: {
        auto* edit = child<THotKeyEdit>(d, name);
        QTest::keyClick(edit, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
        // The text is read back from the field instead of being spelled out here, so the test
        // later compares what the user saw with what was stored. Ctrl+Shift+F5 differs from the
        // Ctrl+Alt+Q that otherThanDefault() put there.
        return edit->shortcutText();
    }
    }
    return {};
}

// Call this before the window starts, so that the window finds the values when it reads its
// settings. The QSettings object goes out of scope at the end, and its destructor writes the
// pending values to the file.
void writeIni(const QString& path, const QList<QPair<QString, QVariant>>& values)
{
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(kMainGroup);
    for (const auto& [name, value] : values)
        ini.setValue(name, value);
}

// A file that cannot be opened gives an empty array, the same as an empty file. A caller comparing
// two readings should first check that the earlier one is not empty, or two failed readings would
// count as equal.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Starts the fixture's window on a database with the default folders and no quotations added. An
// INI file meant for that start must be written first.
bool startSmall(WindowFixture& f)
{
    Database db;
    db.buildDefaultTree();
    return f.start(db);
}

// The path lies in the fixture's own temporary directory and can be asked for before the window
// starts, which is how tests prepare settings in advance.
QString iniPath(const WindowFixture& f)
{
    return f.tmp.filePath(QStringLiteral("config/Pithbook.ini"));
}

} // namespace

// The tests work in two ways. Some build a SettingsDialog straight from a PithbookSettings and
// read it back with store(). The others start a whole window, queue a function that plays the
// user, and trigger the Settings command, which opens the dialog and runs that function. The
// second way also covers what the window does with the result.
class TestSettingsDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and again for each data row. The message log and
    // the queued answers are static, so without the resets one test's leftovers would be counted
    // or used up by the next.
    void init()
    {
        MessageSeam::reset();
        MessageSeam::setUnattended(true);
        AskSeam::reset();
    }

    // Checks the controls table against both the settings and the dialog. The type rules run in
    // both directions: ticks and radio pairs are exactly the Bool settings, hot key fields exactly
    // the String ones, so numbers, date formats and colours must be neither.
    void everyControlHasItsSettingAndWidget()
    {
        SettingsDialog form(PithbookSettings(), {});
        QSet<QString> keys;
        for (const Control& c : Controls()) {
            QVERIFY2(FindSetting(key(c)), c.setting);
            QVERIFY2(!keys.contains(key(c)), c.setting); // one control per setting
            keys.insert(key(c));
            QVERIFY2(form.findChild<QWidget*>(QString::fromLatin1(c.objectName)), c.objectName);
            const SettingType type = def(c).type();
            const bool boolean = c.kind == ControlKind::Check || c.kind == ControlKind::RadioPair;
            QVERIFY2(boolean == (type == SettingType::Bool), c.setting);
            QVERIFY2((c.kind == ControlKind::HotKey) == (type == SettingType::String), c.setting);
        }
        // Every setting the dialog offers: the 29 values of its table, the
        // number of backups kept and the room they may take.
        QCOMPARE(keys.size(), 31);
        QVERIFY(keys.contains(QStringLiteral("BackupsToKeep")));
        QVERIFY(keys.contains(QStringLiteral("BackupsRoomMB")));
        // These boxes stand for commands and not for settings of the table, so here it is enough
        // that each exists as a check box. toolbarBoxesShowTheCommands() covers how two of them
        // behave.
        for (const CommandBox& b : CommandBoxes())
            QVERIFY(form.findChild<QCheckBox*>(QString::fromLatin1(b.objectName)));
    }

    // Each value is read from its key when the dialog opens and written back
    // under the same key by "Apply".
    void everySettingIsReadAndWrittenUnderItsKey()
    {
        WindowFixture f;
        QList<QPair<QString, QVariant>> values;
        std::vector<SettingValue> before;
        for (int i = 0; i < int(Controls().size()); ++i) {
            // The lists share one index: before[i] and later after[i] belong to Controls()[i]. The
            // value is kept as a SettingValue for comparing with the dialog, and its stored() form
            // goes to the file.
            before.push_back(otherThanDefault(Controls()[std::size_t(i)], i));
            values.append({key(Controls()[std::size_t(i)]), stored(before.back())});
        }
        QDir().mkpath(f.tmp.filePath(QStringLiteral("config")));
        writeIni(iniPath(f), values);
        QVERIFY(startSmall(f));

        std::vector<SettingValue> after(Controls().size());
        bool asked = false;
        // The function is queued before the command is triggered, since the dialog opens and
        // closes within trigger(). It captures by reference, which works because the locals
        // outlive that call.
        AskSeam::queueDialog([&](QDialog& d) {
            asked = true;
            for (std::size_t i = 0; i < Controls().size(); ++i) {
                const Control& c = Controls()[i];
                // QVERIFY leaves the function with a plain return, which does not fit a lambda
                // that must give an int. The underlying call records the failure and goes on, so
                // the remaining controls are still looked at.
                QTest::qVerify(shown(d, c) == before[i], "shown", c.setting, __FILE__, __LINE__);
            }
            // Last first, so that each key field is changed while it is usable.
            for (int i = int(Controls().size()) - 1; i >= 0; --i)
                after[std::size_t(i)] = change(d, Controls()[std::size_t(i)], i);
            d.findChild<QPushButton*>(QStringLiteral("btnApply"))->click();
            // Returning the dialog's own result lets the click on the button decide the outcome,
            // so the button's wiring is tested along with the values.
            return d.result();
        });
        f.window->commands().action(Cmd::Settings)->trigger();
        // If the command opened no dialog, the checks inside the lambda would not have run and
        // could not have failed. The flag rules that out.
        QVERIFY(asked);
        // A failure recorded inside the lambda does not stop this function. The test ends here in
        // that case, before the file is compared with values that may already be wrong.
        QVERIFY(!QTest::currentTestFailed());

        for (std::size_t i = 0; i < Controls().size(); ++i) {
            const Control& c = Controls()[i];
            // A control that did not really change would still match the file, because the old
            // value was there from the start. This makes sure that the next check proves a write.
            QVERIFY2(after[i] != before[i], c.setting);
            QVERIFY2(onDisk(iniPath(f), key(c)) == stored(after[i]),
                     qPrintable(QStringLiteral("%1 on disk: %2, expected %3")
                                    .arg(key(c), onDisk(iniPath(f), key(c)).toString(),
                                         stored(after[i]).toString())));
        }
        // The navigator toolbar's second value follows the first.
        QCOMPARE(onDisk(iniPath(f), QStringLiteral("RzPanel7.visible")),
                 onDisk(iniPath(f), QStringLiteral("shownavtoolbar")));
    }

    void cancelWritesNothing()
    {
        WindowFixture f;
        QDir().mkpath(f.tmp.filePath(QStringLiteral("config")));
        // Both values are written explicitly, so the file exists with known content before the
        // dialog opens and there is something for Cancel to leave alone.
        writeIni(iniPath(f),
                 {{QStringLiteral("SnapThreshold"), 25}, {QStringLiteral("AllowFullResizing"), 0}});
        QVERIFY(startSmall(f));
        const QByteArray before = fileBytes(iniPath(f));
        // Without this, an INI file that could not be read either time would give two empty
        // arrays, and the comparison after Cancel would pass.
        QVERIFY(!before.isEmpty());
        // This is a copy, not a reference. A reference would follow the window's settings, and the
        // comparison below would hold whatever Cancel did.
        const PithbookSettings settingsBefore = f.window->settings();

        AskSeam::queueDialog([](QDialog& d) {
            auto* snap = d.findChild<QSpinBox*>(QStringLiteral("edSnapThreshold"));
            QTest::qCompare(snap->value(), 25, "snap", "25", __FILE__, __LINE__);
            snap->setValue(60);
            d.findChild<QCheckBox*>(QStringLiteral("chkRunAtStartUp"))->click();
            d.findChild<QRadioButton*>(QStringLiteral("rbAllowFullResizing"))->click();
            d.findChild<QCheckBox*>(QStringLiteral("chkShowMainToolbar"))->click();
            d.findChild<QPushButton*>(QStringLiteral("pnlListRatingTextColor05Default"))->click();
            d.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
            return d.result();
        });
        f.window->commands().action(Cmd::Settings)->trigger();
        // The queued function has been used, so the dialog did open. Otherwise "nothing changed"
        // would be true simply because nothing happened.
        QVERIFY(!AskSeam::hasPending());

        QCOMPARE(fileBytes(iniPath(f)), before);
        QVERIFY(f.window->settings() == settingsBefore);
        QCOMPARE(f.window->settings().SnapThreshold, 25);
        // Besides the file and the settings in memory, the effects outside them must be absent
        // too: no autostart entry, the minimum size that goes with restricted resizing, and the
        // toolbar command still ticked.
        QVERIFY(!QFile::exists(Autostart::desktopFilePath()));
        QCOMPARE(f.window->minimumSize(), QSize(400, 332));
        QVERIFY(f.window->commands().action(Cmd::ViewMainToolbar)->isChecked());
        QVERIFY(MessageSeam::log().isEmpty());
    }

    void applyTakesEffectAtOnce()
    {
        WindowFixture f;
        QVERIFY(startSmall(f));
        MainWindow& w = *f.window;
        // The window must be shown first, because isVisible() is false for any child of a hidden
        // window and the toolbar checks would then say nothing.
        w.show();
        // The state before the change is checked in full, so that each check after "Apply" proves
        // a change and does not merely find a default that was already so.
        QCOMPARE(w.minimumSize(), QSize(400, 332));
        QVERIFY(w.navigator()->hasAutoScroll());
        QVERIFY(!w.quoteList()->quoteDelegate()->ratingColours().enabled);
        QCOMPARE(w.quoteList()->quoteDelegate()->ratingColours().bands[5], 0x800080);
        auto* mainToolbar = w.findChild<QToolBar*>(QStringLiteral("TBToolbar12"));
        QVERIFY(mainToolbar && mainToolbar->isVisible());
        QWidget* navCaption = w.findChild<QWidget*>(QStringLiteral("NavigatorCaption"));
        QVERIFY(navCaption && navCaption->isVisible());

        AskSeam::queueDialog([](QDialog& d) {
            auto click = [&d](const char* name) {
                d.findChild<QAbstractButton*>(QString::fromLatin1(name))->click();
            };
            click("rbAllowFullResizing");
            click("chkUseListRatingTextColor");
            click("pnlListRatingTextColor05Default");
            d.findChild<QComboBox*>(QStringLiteral("cbDataFormatOfDataGrid"))->setCurrentIndex(9);
            click("chkShowMainToolbar");
            click("chkShowNavToolbar");
            click("rbAutoScrollNavigatorOnDragNo");
            click("chkRunAtStartUp");
            // The tick comes before the key press because the key field is disabled while its box
            // is off, as fieldsFollowTheirTicks() shows.
            click("chkUseAddURL_hotkey");
            QTest::keyClick(d.findChild<QWidget*>(QStringLiteral("edAddURL_hotkeytext")), Qt::Key_Q,
                            Qt::ControlModifier | Qt::AltModifier);
            click("btnApply");
            return d.result();
        });
        w.commands().action(Cmd::Settings)->trigger();
        QVERIFY(!AskSeam::hasPending());

        // A minimum size of 0 by 0 is how full resizing shows on the window. The starting 400 by
        // 332 has been lifted without a restart.
        QCOMPARE(w.minimumSize(), QSize(0, 0));
        const auto colours = w.quoteList()->quoteDelegate()->ratingColours();
        QVERIFY(colours.enabled);
        QCOMPARE(colours.bands[5], clWindowText);
        QCOMPARE(colours.bands[4], 0x800000); // the other bands keep theirs
        // Printed headers and footers take their dates from this.
        QCOMPARE(w.settings().DataFormatOfDataGrid, 9);
        QVERIFY(!w.commands().action(Cmd::ViewMainToolbar)->isChecked());
        QVERIFY(!mainToolbar->isVisible());
        QVERIFY(!w.commands().action(Cmd::ViewNavigatorToolbar)->isChecked());
        QVERIFY(!navCaption->isVisible());
        QVERIFY(!w.navigator()->hasAutoScroll());
        // The tick has two results that must agree: the autostart entry itself and the stored
        // RunAtStartUp value checked next.
        QVERIFY(Autostart::isEnabled());
        QCOMPARE(onDisk(iniPath(f), QStringLiteral("RunAtStartUp")), QVariant(1));

        // No desktop offers key grabs offscreen: the user is told, and the
        // key stays chosen.
        QCOMPARE(MessageSeam::log().size(), 1);
        const QString told = MessageSeam::log().first().text;
        QVERIFY2(told.contains(QStringLiteral("Ctrl+Alt+Q")) &&
                     told.contains(QStringLiteral("could not be registered")),
                 qPrintable(told));
        QCOMPARE(onDisk(iniPath(f), QStringLiteral("UseAddURL_hotkey")), QVariant(1));
        QCOMPARE(onDisk(iniPath(f), QStringLiteral("AddURL_hotkeytext")),
                 QVariant(QStringLiteral("Ctrl+Alt+Q")));
    }

    void applyWithTheKeyOffTellsNothing()
    {
        WindowFixture f;
        QDir().mkpath(f.tmp.filePath(QStringLiteral("config")));
        writeIni(iniPath(f), {{QStringLiteral("UseAddURL_hotkey"), 1},
                              {QStringLiteral("AddURL_hotkeytext"), QStringLiteral("Ctrl+Alt+Q")}});
        QVERIFY(startSmall(f));
        // Offscreen the start may log a message about the key that is on in the file. Clearing the
        // log here leaves just what the dialog causes, so the empty log below speaks of "Apply"
        // alone.
        MessageSeam::reset(); // the start's own word about the key
        MessageSeam::setUnattended(true);
        AskSeam::queueDialog([](QDialog& d) {
            d.findChild<QCheckBox*>(QStringLiteral("chkUseAddURL_hotkey"))->click();
            // The dialog is answered with Accepted directly, without a click on the button. The
            // window acts on the result code, so this counts as "Apply".
            return int(QDialog::Accepted);
        });
        f.window->commands().action(Cmd::Settings)->trigger();
        QVERIFY(MessageSeam::log().isEmpty());
        QCOMPARE(onDisk(iniPath(f), QStringLiteral("UseAddURL_hotkey")), QVariant(0));
        // The combination is kept for the next time the key is turned on.
        QCOMPARE(onDisk(iniPath(f), QStringLiteral("AddURL_hotkeytext")),
                 QVariant(QStringLiteral("Ctrl+Alt+Q")));
    }

    // The key is let go while the dialog is open and taken again however it
    // closes; a key that cannot be had is told once at the start, not again.
    void cancelRegistersTheKeyAgainWithoutTellingTwice()
    {
        WindowFixture f;
        QDir().mkpath(f.tmp.filePath(QStringLiteral("config")));
        writeIni(iniPath(f), {{QStringLiteral("UseAddURL_hotkey"), 1},
                              {QStringLiteral("AddURL_hotkeytext"), QStringLiteral("Ctrl+Alt+Q")}});
        QVERIFY(startSmall(f));
        f.window->show();
        // The message may come only once the event loop runs, so it is waited for. It must be in
        // the log before the dialog opens, or a late first message could be taken for a second
        // one.
        QTRY_COMPARE(MessageSeam::log().size(), 1);
        QVERIFY(MessageSeam::log()[0].text.contains(QStringLiteral("Pithbook works without it")));
        AskSeam::queueDialog([](QDialog&) { return int(QDialog::Rejected); });
        f.window->commands().action(Cmd::Settings)->trigger();
        // An absent message cannot be waited for. The short wait gives a delayed one time to
        // arrive, so that the unchanged count means something.
        QTest::qWait(20);
        QCOMPARE(MessageSeam::log().size(), 1);
    }

    void trayFollowsMinimizeToTray()
    {
        // The offscreen platform and some desktops have no tray. The icon could not become visible
        // there, so the test is skipped rather than failed.
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            QSKIP("no system tray on this desktop");
        WindowFixture f;
        QVERIFY(startSmall(f));
        auto* tray = f.window->findChild<QSystemTrayIcon*>();
        QVERIFY(tray && tray->isVisible());
        AskSeam::queueDialog([](QDialog& d) {
            d.findChild<QRadioButton*>(QStringLiteral("rbMinimizeToTrayNo"))->click();
            return int(QDialog::Accepted);
        });
        f.window->commands().action(Cmd::Settings)->trigger();
        QVERIFY(!tray->isVisible());
    }

    // Values outside 1 to 100 are brought to the nearer end. A plain QSpinBox with that range
    // would refuse the last digit of "150" and stay at 15, and would drop the minus of "-7" and
    // keep 7, so the field needs handling of its own for these rows.
    void snapDistanceStaysInRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kept");
        QTest::newRow("150 becomes 100") << "150" << 100;
        QTest::newRow("0 becomes 1") << "0" << 1;
        QTest::newRow("negative becomes 1") << "-7" << 1;
        QTest::newRow("100 stays") << "100" << 100;
        QTest::newRow("1 stays") << "1" << 1;
        QTest::newRow("25 stays") << "25" << 25;
    }
    void snapDistanceStaysInRange()
    {
        QFETCH(QString, typed);
        QFETCH(int, kept);
        SettingsDialog form(PithbookSettings(), {});
        auto* spin = form.findChild<QSpinBox*>(QStringLiteral("edSnapThreshold"));
        QVERIFY(!spin->isReadOnly());
        // Selecting the old text lets the typed digits replace it. Otherwise they would be joined
        // to the number already there.
        spin->findChild<QLineEdit*>()->selectAll();
        QTest::keyClicks(spin, typed);
        QCOMPARE(spin->value(), kept);
        PithbookSettings s;
        // What the field shows and what store() writes are checked separately, since the limit has
        // to hold for the stored setting as well.
        form.store(s);
        QCOMPARE(s.SnapThreshold, kept);
    }

    void fieldsFollowTheirTicks()
    {
        PithbookSettings s;
        s.SnapToDesk = false;
        s.UseAddURL_hotkey = false;
        SettingsDialog form(s, {});
        auto* spin = form.findChild<QSpinBox*>(QStringLiteral("edSnapThreshold"));
        auto* key = form.findChild<THotKeyEdit*>(QStringLiteral("edAddURL_hotkeytext"));
        // The two fields are switched off in different ways: the distance becomes read-only but
        // stays enabled, while the key field is disabled. A test for the wrong one of these would
        // miss the change.
        QVERIFY(spin->isReadOnly());
        QVERIFY(!key->isEnabled());
        form.findChild<QCheckBox*>(QStringLiteral("chkSnapToDesk"))->click();
        form.findChild<QCheckBox*>(QStringLiteral("chkUseAddURL_hotkey"))->click();
        QVERIFY(!spin->isReadOnly());
        QVERIFY(key->isEnabled());
        form.findChild<QCheckBox*>(QStringLiteral("chkSnapToDesk"))->click();
        QVERIFY(spin->isReadOnly());
    }

    void hotKeyFieldTakesOnlyCombinations_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        // Refused keys must leave the field as it was, so those rows expect the combination the
        // test starts with. An empty field would be wrong there, as that is what Backspace and
        // Delete are for.
        const QString kept = QStringLiteral("Ctrl+Q");
        QTest::newRow("a key alone") << int(Qt::Key_Q) << 0 << kept;
        QTest::newRow("Shift alone") << int(Qt::Key_Q) << int(Qt::ShiftModifier) << kept;
        QTest::newRow("F5 alone") << int(Qt::Key_F5) << 0 << kept;
        QTest::newRow("Ctrl by itself") << int(Qt::Key_Control) << int(Qt::ControlModifier) << kept;
        QTest::newRow("Ctrl+Alt+Q")
            << int(Qt::Key_Q) << int(Qt::ControlModifier | Qt::AltModifier) << "Ctrl+Alt+Q";
        QTest::newRow("Ctrl+Shift+F5")
            << int(Qt::Key_F5) << int(Qt::ControlModifier | Qt::ShiftModifier) << "Ctrl+Shift+F5";
        QTest::newRow("Alt+Home") << int(Qt::Key_Home) << int(Qt::AltModifier) << "Alt+Home";
        QTest::newRow("Meta+1") << int(Qt::Key_1) << int(Qt::MetaModifier) << "Meta+1";
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << "Ctrl+Tab";
        // Alt with a letter can also press the button that has it as its mnemonic. The field has
        // to take the key first, and the test checks afterwards that the dialog is still open.
        QTest::newRow("Alt+C, not the Cancel button")
            << int(Qt::Key_C) << int(Qt::AltModifier) << "Alt+C";
        QTest::newRow("Backspace clears") << int(Qt::Key_Backspace) << 0 << "";
        QTest::newRow("Delete clears") << int(Qt::Key_Delete) << 0 << "";
    }
    void hotKeyFieldTakesOnlyCombinations()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        PithbookSettings s;
        s.UseAddURL_hotkey = true;
        s.AddURL_hotkeytext = QStringLiteral("Ctrl+Q");
        SettingsDialog form(s, {});
        auto* edit = form.findChild<THotKeyEdit*>(QStringLiteral("edAddURL_hotkeytext"));
        QCOMPARE(edit->shortcutText(), QStringLiteral("Ctrl+Q"));
        form.show();
        // Mnemonics and focus work in the active window. Without this wait, the Alt+C row could
        // pass just because the Cancel button had no chance to react.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(edit->shortcutText(), text);
        QVERIFY(form.isVisible());
        form.store(s);
        QCOMPARE(s.AddURL_hotkeytext, text);
    }

    void noneShowsAnEmptyField()
    {
        SettingsDialog form(PithbookSettings(), {}); // default "None"
        auto* edit = form.findChild<THotKeyEdit*>(QStringLiteral("edAddURL_hotkeytext"));
        QVERIFY(edit->text().isEmpty());
        // The word is a placeholder and not content, so the field itself is empty and "None"
        // cannot be mistaken for a chosen key.
        QCOMPARE(edit->placeholderText(), QStringLiteral("None"));
    }

    void pageTreeShowsItsPages_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("page");
        QTest::newRow("General") << "General"
                                 << "pgGeneral";
        QTest::newRow("Minimizing") << "Minimizing"
                                    << "pgMinimizing";
        QTest::newRow("Toolbars") << "Toolbars"
                                  << "pgToolbars";
        QTest::newRow("Window") << "Window/Display"
                                << "pgWindow";
        QTest::newRow("Quotes") << "Quotes"
                                << "pgDateFormat";
        QTest::newRow("Ratings") << "Ratings Display"
                                 << "pgRatings";
        QTest::newRow("Hot Key") << "Hot Key"
                                 << "pgHotKey";
        QTest::newRow("Navigator") << "Navigator"
                                   << "pgNavigator";
    }
    void pageTreeShowsItsPages()
    {
        QFETCH(QString, node);
        QFETCH(QString, page);
        SettingsDialog form(PithbookSettings(), {});
        QCOMPARE(form.windowTitle(), QStringLiteral("Pithbook - Settings"));
        QCOMPARE(form.header()->text(), QStringLiteral("Settings"));
        QCOMPARE(form.currentPage(), QStringLiteral("pgGeneral"));
        QTreeWidget* tree = form.pageTree();
        QCOMPARE(tree->topLevelItemCount(), 3);
        // The search goes into child nodes too and wants the whole label, so "Window" alone would
        // not find "Window/Display". Exactly one hit is required, because the label is also what
        // the header must show.
        const auto found = tree->findItems(node, Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(found.size(), 1);
        // A child node must sit under an expanded parent, so that the user sees each page's entry
        // without opening the tree first.
        QVERIFY(!found[0]->parent() || found[0]->parent()->isExpanded());
        // Away first, so that choosing General is a change too.
        tree->setCurrentItem(tree->topLevelItem(2));
        tree->setCurrentItem(found[0]);
        QCOMPARE(form.currentPage(), page);
        QCOMPARE(form.header()->text(), node);
    }

    void colourSampleOpensTheColourDialog()
    {
        PithbookSettings s;
        SettingsDialog form(s, {});
        auto* sample = form.findChild<TColourSample*>(QStringLiteral("pnlListRatingTextColor02"));
        QCOMPARE(sample->colour(), 0x000080); // maroon
        // An empty optional stands for a cancelled colour dialog. The sample must keep its colour
        // then, but the dialog must still have opened on that colour, which lastInitial() shows.
        AskSeam::queueColor(std::nullopt);    // cancelled
        QTest::mouseClick(sample, Qt::LeftButton);
        QCOMPARE(AskSeam::lastInitial().value<QColor>(), QColor(0x80, 0, 0));
        QCOMPARE(sample->colour(), 0x000080);
        AskSeam::queueColor(QColor(0, 0x80, 0xFF));
        QTest::mouseClick(sample, Qt::LeftButton);
        // Red 0x00 goes to the low byte, green 0x80 to the middle and blue 0xFF to the top, giving
        // 0xFF8000. The sample's first colour follows the same order: 0x000080 is pure red at half
        // strength.
        QCOMPARE(sample->colour(), 0xFF8000);
        form.store(s);
        QCOMPARE(s.ListRatingTextColor[2], 0xFF8000);
    }

    void toolbarBoxesShowTheCommands()
    {
        WindowFixture f;
        QVERIFY(startSmall(f));
        // Hiding one panel and leaving the other gives the two boxes different starting states.
        // Boxes that ignored the commands and opened alike would fail, and clicking both then
        // tests one change in each direction.
        f.window->commands().action(Cmd::ViewFolders)->trigger(); // hidden now
        AskSeam::queueDialog([](QDialog& d) {
            auto* folders = d.findChild<QCheckBox*>(QStringLiteral("chkShowFoldersPanel"));
            auto* status = d.findChild<QCheckBox*>(QStringLiteral("chkShowStatusPanel"));
            QTest::qVerify(!folders->isChecked(), "folders", "", __FILE__, __LINE__);
            QTest::qVerify(status->isChecked(), "status", "", __FILE__, __LINE__);
            folders->click();
            status->click();
            return int(QDialog::Accepted);
        });
        f.window->commands().action(Cmd::Settings)->trigger();
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(f.window->commands().action(Cmd::ViewFolders)->isChecked());
        QVERIFY(!f.window->commands().action(Cmd::ViewSearchStatusBar)->isChecked());
    }

    void snappedPosition_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<bool>("snap");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<bool>("keepInside");
        QTest::addColumn<QPoint>("place");
        // The work area is 0,0 1000 x 700.
        QTest::newRow("near the left edge")
            << QRect(6, 300, 200, 100) << true << 8 << false << QPoint(0, 300);
        // The distance counts on both sides of an edge and includes its limit: 8 outside still
        // snaps at a threshold of 8, while 9 inside does not.
        QTest::newRow("just outside the left edge")
            << QRect(-8, 300, 200, 100) << true << 8 << false << QPoint(0, 300);
        QTest::newRow("beyond the distance")
            << QRect(9, 300, 200, 100) << true << 8 << false << QPoint(9, 300);
        // Each axis is judged by its own far edge. The right side is at 795 + 200 = 995, 5 short
        // of 1000, so x becomes 800. The bottom is at 595 + 100 = 695, 5 short of 700, so y
        // becomes 600.
        QTest::newRow("near the right and bottom edges")
            << QRect(795, 595, 200, 100) << true << 8 << false << QPoint(800, 600);
        QTest::newRow("snapping off")
            << QRect(6, 5, 200, 100) << false << 8 << false << QPoint(6, 5);
        QTest::newRow("outside, allowed")
            << QRect(-300, 650, 200, 100) << true << 8 << false << QPoint(-300, 650);
        // Keeping inside works with snapping off and at any distance: x rises from -300 to 0, and
        // y falls from 650 to 700 - 100 = 600.
        QTest::newRow("outside, kept inside")
            << QRect(-300, 650, 200, 100) << false << 8 << true << QPoint(0, 600);
        // A frame of 1200 by 800 cannot fit into the area. The top left corner wins, so the title
        // bar stays within reach and the excess runs out at the right and bottom.
        QTest::newRow("larger than the area, kept inside")
            << QRect(50, 50, 1200, 800) << false << 8 << true << QPoint(0, 0);
        QTest::newRow("wide distance")
            << QRect(90, 100, 200, 100) << true << 100 << false << QPoint(0, 0);
    }
    void snappedPosition()
    {
        QFETCH(QRect, frame);
        QFETCH(bool, snap);
        QFETCH(int, threshold);
        QFETCH(bool, keepInside);
        QFETCH(QPoint, place);
        QCOMPARE(SnappedPosition(frame, QRect(0, 0, 1000, 700),
                                 WindowSnapRules{snap, threshold, keepInside}),
                 place);
    }

    void windowSnapsWhenMoved()
    {
        WindowFixture f;
        QVERIFY(startSmall(f));
        MainWindow& w = *f.window;
        w.show();
        // The frame and the screen are dependable once the window is exposed. Positions compared
        // earlier could still be changed by the platform.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect area = w.screen()->availableGeometry();
        w.move(area.left() + 5, area.top() + 100);
        // The correction may follow the move after a moment, so the position is polled. The move
        // leaves the window 5 pixels from the edge, within the snapping distance.
        QTRY_COMPARE(w.frameGeometry().left(), area.left());
        // settings() gives a reference to the window's live settings, so the next move already
        // goes by the new value without the dialog.
        w.settings().SnapToDesk = false;
        w.move(area.left() + 5, area.top() + 100);
        // With snapping off nothing is expected to happen, so there is no change to poll for. The
        // wait lets a wrong late correction show itself before the position is compared.
        QTest::qWait(20);
        QCOMPARE(w.frameGeometry().left(), area.left() + 5);

        // Turning "keep inside" on brings the window back at once.
        w.move(area.left() - 150, area.top() + 100);
        // First the window must really rest outside the edge, with nothing pulling it back. Only
        // then does its return after the dialog show that the new setting was applied without a
        // further move.
        QTRY_COMPARE(w.frameGeometry().left(), area.left() - 150);
        AskSeam::queueDialog([](QDialog& d) {
            d.findChild<QRadioButton*>(QStringLiteral("rbKeepInsideDesktop"))->click();
            return int(QDialog::Accepted);
        });
        w.commands().action(Cmd::Settings)->trigger();
        QTRY_COMPARE(w.frameGeometry().left(), area.left());
    }
};

QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
