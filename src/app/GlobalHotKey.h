#pragma once

#include <QAbstractNativeEventFilter>
#include <QKeyCombination>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The system-wide key that adds a quotation from any program. On X11 the key
// is grabbed on the root window, once for every state of NumLock and CapsLock
// so that the locks do not hide it. Elsewhere (Wayland, say) no program may
// take a key for the whole desktop, and the key is not registered.
class GlobalHotKey : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    enum class Outcome {
        Off,         // nothing asked for: no key or "None"
        Registered,  // the key works now
        Unsupported, // this desktop offers no system-wide keys
        Taken,       // another program holds the key
        NoKey,       // the text names no key this desktop knows
    };

    explicit GlobalHotKey(QObject* parent = nullptr);
    ~GlobalHotKey() override;

    // Lets go of the key registered before, then registers `shortcutText` (the
    // portable text form, "Ctrl+Alt+Q"; empty or "None" for no key).
    Outcome registerKey(const QString& shortcutText);
    void unregisterKey();
    // Why a key could not be had, as the end of a sentence; empty when it
    // was, or when none was asked for.
    static QString problemOf(Outcome outcome);

    // The X11 grab of a key: the modifier mask and the key symbol; nothing
    // for a key without a modifier, or one X11 has no symbol for.
    struct X11Grab {
        std::uint16_t modifiers = 0;
        std::uint32_t keysym = 0;
    };
    static std::optional<X11Grab> x11GrabFor(QKeyCombination key);
    // The four lock states a grab is repeated for.
    static std::vector<std::uint16_t> lockVariants(std::uint16_t modifiers);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

Q_SIGNALS:
    void pressed();

private:
    Outcome grabX11(const X11Grab& grab);

    std::uint8_t m_keycode = 0; // 0 while nothing is grabbed
    std::uint16_t m_modifiers = 0;
};
