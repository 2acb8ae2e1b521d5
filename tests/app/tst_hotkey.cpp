// The system-wide key, grabbed for real on an X server of the test's own
// (Xvfb), pressed from outside with xdotool, and fought over by a second
// X11 client. Without Xvfb the X11 cases are skipped.

#include "OwnXServer.h"
#include "app/GlobalHotKey.h"

#include <QApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>


namespace
{

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool press(const QString& keys)
{
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}) == 0;
}

} // namespace

class TestHotKey : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void grabsFollowTheKeyText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("grabbed");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<uint>("keysym");
        QTest::newRow("Ctrl+Alt+Q") << "Ctrl+Alt+Q" << true << (4 | 8) << uint('q');
        QTest::newRow("Ctrl+Shift+F5") << "Ctrl+Shift+F5" << true << (4 | 1) << 0xffc2u;
        QTest::newRow("Alt+Home") << "Alt+Home" << true << 8 << 0xff50u;
        QTest::newRow("Meta+1") << "Meta+1" << true << 64 << uint('1');
        QTest::newRow("a key alone") << "Q" << false << 0 << 0u;
        QTest::newRow("Shift alone") << "Shift+Q" << false << 0 << 0u;
    }
    void grabsFollowTheKeyText()
    {
        QFETCH(QString, text);
        QFETCH(bool, grabbed);
        const auto grab =
            GlobalHotKey::x11GrabFor(QKeySequence::fromString(text, QKeySequence::PortableText)[0]);
        QCOMPARE(grab.has_value(), grabbed);
        if (!grabbed)
            return;
        QFETCH(int, modifiers);
        QFETCH(uint, keysym);
        QCOMPARE(int(grab->modifiers), modifiers);
        QCOMPARE(grab->keysym, keysym);
        const auto variants = GlobalHotKey::lockVariants(grab->modifiers);
        QCOMPARE(variants.size(), std::size_t(4)); // plain, CapsLock, NumLock, both
        for (auto v : variants)
            QCOMPARE(v & ~(2 | 16), int(grab->modifiers));
    }

    void noKeyNeedsNoGrab()
    {
        GlobalHotKey key;
        QCOMPARE(key.registerKey(QString()), GlobalHotKey::Outcome::Off);
        QCOMPARE(key.registerKey(QStringLiteral("None")), GlobalHotKey::Outcome::Off);
    }

    void pressedFromAnotherProgramWhateverTheLocks()
    {
        if (!onX11() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("needs Xvfb and xdotool");
        GlobalHotKey key;
        QSignalSpy spy(&key, &GlobalHotKey::pressed);
        QCOMPARE(key.registerKey(QStringLiteral("Ctrl+Alt+Q")), GlobalHotKey::Outcome::Registered);
        QVERIFY(press(QStringLiteral("ctrl+alt+q")));
        QTRY_COMPARE(spy.count(), 1);
        QVERIFY(press(QStringLiteral("ctrl+q"))); // not ours
        QVERIFY(press(QStringLiteral("Num_Lock")));
        QVERIFY(press(QStringLiteral("ctrl+alt+q")));
        QTRY_COMPARE(spy.count(), 2);
        QVERIFY(press(QStringLiteral("Num_Lock")));

        key.unregisterKey();
        QVERIFY(press(QStringLiteral("ctrl+alt+q")));
        QTest::qWait(200);
        QCOMPARE(spy.count(), 2);
    }

    void aKeyAnotherProgramHoldsIsTaken()
    {
        if (!onX11())
            QSKIP("needs Xvfb");
        // The other program: a connection of its own grabbing Ctrl+Alt+W first.
        xcb_connection_t* other = xcb_connect(nullptr, nullptr);
        QVERIFY(!xcb_connection_has_error(other));
        GlobalHotKey probe;
        QCOMPARE(probe.registerKey(QStringLiteral("Ctrl+Alt+W")),
                 GlobalHotKey::Outcome::Registered);
        probe.unregisterKey(); // only to learn that the key can be had

        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
        const xcb_setup_t* setup = xcb_get_setup(other);
        // Grab every key code with Ctrl+Alt so that W is surely among them.
        for (int code = setup->min_keycode; code <= setup->max_keycode; ++code)
            xcb_grab_key(other, 1, root, 4 | 8, xcb_keycode_t(code), XCB_GRAB_MODE_ASYNC,
                         XCB_GRAB_MODE_ASYNC);
        xcb_aux_sync_free(other);

        GlobalHotKey key;
        QCOMPARE(key.registerKey(QStringLiteral("Ctrl+Alt+W")), GlobalHotKey::Outcome::Taken);
        // Nothing of a half-made grab is left: once the other lets go, it works.
        xcb_disconnect(other);
        // The server lets the grabs go once it has seen the other leave,
        // which takes longer on a busy machine.
        QTRY_COMPARE_WITH_TIMEOUT(key.registerKey(QStringLiteral("Ctrl+Alt+W")),
                                  GlobalHotKey::Outcome::Registered, 5000);
    }

private:
    static void xcb_aux_sync_free(xcb_connection_t* c)
    {
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
};

// An X server of the test's own when Xvfb is there; offscreen otherwise.
int main(int argc, char** argv)
{
    OwnXServer server;
    server.start(/*withWindowManager=*/false);
    QApplication app(argc, argv);
    TestHotKey test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hotkey.moc"
