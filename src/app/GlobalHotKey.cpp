/*
 * Takes one key combination for the whole X11 desktop by grabbing it on the root window, and emits
 * pressed when it is struck. registerKey turns the text into a key symbol and modifier bits,
 * grabX11 looks up the key code in the keyboard map and grabs it, and nativeEventFilter picks the
 * press out of the event stream. m_keycode tells whether a grab is held: at 0 both the filter and
 * unregisterKey return at once.
 */
#include "GlobalHotKey.h"

#include <QCoreApplication>

#include <QGuiApplication>
#include <QKeySequence>

#include <xcb/xcb.h>

#include <cstdlib>

namespace
{

// Core X11 modifier masks.
constexpr std::uint16_t ShiftMask = 1, LockMask = 2, ControlMask = 4, Mod1Mask = 8, Mod2Mask = 16,
                        Mod4Mask = 64;

xcb_connection_t* x11Connection()
{
    // Null when Qt does not run on X11, under Wayland for example; registerKey then answers
    // Unsupported.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// The key symbol X11 gives a Qt key, 0 when there is none here.
std::uint32_t keysymOf(int key)
{
    // X11 has separate symbols for small and capital letters, and the small one is used here:
    // Key_B gives 'a' + 1 = 'b'. Shift travels in the modifier mask instead.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return std::uint32_t(key - Qt::Key_A + 'a');
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Space)
        return std::uint32_t(key);
    // The function keys run in sequence in both numberings: F12 gives 0xffbe + 11 = 0xffc9.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return std::uint32_t(0xffbe + (key - Qt::Key_F1));
    struct Pair {
        int qt;
        std::uint32_t x;
    };
    static constexpr Pair others[] = {
        {Qt::Key_Insert, 0xff63}, {Qt::Key_Delete, 0xffff},    {Qt::Key_Home, 0xff50},
        {Qt::Key_End, 0xff57},    {Qt::Key_PageUp, 0xff55},    {Qt::Key_PageDown, 0xff56},
        {Qt::Key_Left, 0xff51},   {Qt::Key_Up, 0xff52},        {Qt::Key_Right, 0xff53},
        {Qt::Key_Down, 0xff54},   {Qt::Key_Return, 0xff0d},    {Qt::Key_Enter, 0xff8d},
        {Qt::Key_Tab, 0xff09},    {Qt::Key_Backspace, 0xff08}, {Qt::Key_Escape, 0xff1b},
        {Qt::Key_Pause, 0xff13},  {Qt::Key_Print, 0xff61},
    };
    for (const Pair& p : others)
        if (p.qt == key)
            return p.x;
    // The other printable ASCII keys carry their character as their symbol.
    if (key > 0x20 && key < 0x7f)
        return std::uint32_t(key);
    return 0;
}

// The first key code that gives `keysym` in any column of the keyboard map.
std::uint8_t keycodeOf(xcb_connection_t* c, std::uint32_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int first = setup->min_keycode;
    // X11 key codes lie between 8 and 255, so the count is at most 248 and fits the 8-bit argument
    // below.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, xcb_keycode_t(first), std::uint8_t(count)), nullptr);
    if (!reply)
        return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int perCode = reply->keysyms_per_keycode;
    std::uint8_t found = 0;
    // The map is one flat table with perCode symbols for each code: with 7 per code, i = 2 covers
    // entries 14 to 20. The break leaves the inner loop, and !found ends the outer one.
    for (int i = 0; i < count && !found; ++i)
        for (int j = 0; j < perCode; ++j)
            if (syms[i * perCode + j] == keysym) {
                found = std::uint8_t(first + i);
                break;
            }
    // The caller owns an xcb reply, and it comes from malloc, hence free() and not delete.
    std::free(reply);
    return found;
}

} // namespace

GlobalHotKey::GlobalHotKey(QObject* parent) : QObject(parent) {}

GlobalHotKey::~GlobalHotKey()
{
    unregisterKey();
}

std::optional<GlobalHotKey::X11Grab> GlobalHotKey::x11GrabFor(QKeyCombination key)
{
    const Qt::KeyboardModifiers mods = key.keyboardModifiers();
    if (!(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return std::nullopt; // a key without Ctrl, Alt or the logo key belongs to the programs
    X11Grab grab;
    grab.keysym = keysymOf(int(key.key()));
    if (grab.keysym == 0)
        return std::nullopt;
    // Each modifier adds its bit: Ctrl+Alt+Q sets 4 and 8, which makes 12.
    if (mods & Qt::ShiftModifier)
        grab.modifiers |= ShiftMask;
    if (mods & Qt::ControlModifier)
        grab.modifiers |= ControlMask;
    if (mods & Qt::AltModifier)
        grab.modifiers |= Mod1Mask;
    if (mods & Qt::MetaModifier)
        grab.modifiers |= Mod4Mask;
    return grab;
}

std::vector<std::uint16_t> GlobalHotKey::lockVariants(std::uint16_t modifiers)
{
    // X11 compares the modifier state exactly, so one grab would fail while Caps Lock or Mod2,
    // usually Num Lock, is on. For Ctrl+Alt, 12, the four masks are 12, 14, 28 and 30.
    return {modifiers, std::uint16_t(modifiers | LockMask), std::uint16_t(modifiers | Mod2Mask),
            std::uint16_t(modifiers | LockMask | Mod2Mask)};
}

GlobalHotKey::Outcome GlobalHotKey::registerKey(const QString& shortcutText)
{
    // Done before the text is looked at, so any outcome other than Registered leaves no key held.
    unregisterKey();
    const QString text = shortcutText.trimmed();
    if (text.isEmpty() || text.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0)
        return Outcome::Off;
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    if (sequence.isEmpty())
        return Outcome::NoKey;
    if (!x11Connection())
        return Outcome::Unsupported;
    // Only the first combination counts: of "Ctrl+K, Ctrl+B" it takes Ctrl+K.
    const std::optional<X11Grab> grab = x11GrabFor(sequence[0]);
    if (!grab)
        return Outcome::NoKey;
    return grabX11(*grab);
}

GlobalHotKey::Outcome GlobalHotKey::grabX11(const X11Grab& grab)
{
    xcb_connection_t* c = x11Connection();
    const std::uint8_t code = keycodeOf(c, grab.keysym);
    if (code == 0)
        return Outcome::NoKey;
    const xcb_window_t root = rootWindow(c);
    bool taken = false;
    for (std::uint16_t mods : lockVariants(grab.modifiers)) {
        // The checked request waits for the server's answer, the way to learn that another program
        // holds the key. Asynchronous modes keep the keyboard and pointer from freezing during the
        // grab.
        xcb_generic_error_t* error =
            xcb_request_check(c, xcb_grab_key_checked(c, 1, root, mods, code, XCB_GRAB_MODE_ASYNC,
                                                      XCB_GRAB_MODE_ASYNC));
        if (error) {
            taken = true;
            std::free(error);
        }
    }
    // One refusal gives up all four, or the key would work in some lock states and not in others.
    // Releasing a variant that was not granted has no effect in X11.
    if (taken) {
        for (std::uint16_t mods : lockVariants(grab.modifiers))
            xcb_ungrab_key(c, code, root, mods);
        xcb_flush(c);
        return Outcome::Taken;
    }
    // Set once all four grabs are held, as this is what makes unregisterKey release them.
    m_keycode = code;
    m_modifiers = grab.modifiers;
    qGuiApp->installNativeEventFilter(this);
    return Outcome::Registered;
}

void GlobalHotKey::unregisterKey()
{
    if (m_keycode == 0)
        return;
    if (xcb_connection_t* c = x11Connection()) {
        for (std::uint16_t mods : lockVariants(m_modifiers))
            xcb_ungrab_key(c, m_keycode, rootWindow(c), mods);
        // xcb buffers its requests; without the flush the release could wait unsent and the key
        // stay taken.
        xcb_flush(c);
    }
    if (qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
    m_keycode = 0;
}

bool GlobalHotKey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (m_keycode == 0 || eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit only marks an event sent by another client, so it is masked off before the type
    // is compared.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
    const std::uint16_t relevant = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;
    // The lock bits are dropped before comparing: Ctrl+Alt with both locks on arrives as 30, and
    // 30 & 77 gives the 12 that was stored.
    if (key->detail != m_keycode || (key->state & relevant) != m_modifiers)
        return false;
    Q_EMIT pressed();
    // True ends Qt's handling of the event, so the press does not also reach a widget of this
    // program.
    return true;
}

QString GlobalHotKey::problemOf(Outcome outcome)
{
    // The texts are parts of a sentence, without capital or full stop, for the caller to build in;
    // empty means there is nothing to report.
    switch (outcome) {
    case Outcome::Off:
    case Outcome::Registered:
        return QString();
    case Outcome::Unsupported:
        return QCoreApplication::translate(
            "TMain", "this desktop does not let a program take a key for itself");
    case Outcome::Taken:
        return QCoreApplication::translate("TMain", "another program already uses it");
    case Outcome::NoKey:
        return QCoreApplication::translate("TMain",
                                           "it is not a key combination this desktop knows");
    }
    return QString();
}
