#pragma once

#include "storage/Records.h"
#include "ui/Commands.h"

#include <QDialog>
#include <QKeyCombination>
#include <QLabel>
#include <QLineEdit>

#include <array>
#include <vector>

struct PithbookSettings;
class QStackedWidget;
class QTreeWidget;

// The settings dialog: its pages, which control holds which setting, and the
// rules its controls keep. The main window fills it from the settings and
// copies it back on "Apply".
namespace SettingsPage
{

// One page and its node in the page tree; `depth` 1 nodes hang under the
// last depth 0 node before them.
struct Page {
    const char* objectName;
    const char* title; // the node's text, shown in the header when chosen
    int depth;
};
const std::vector<Page>& Pages();

enum class ControlKind {
    Check,      // QCheckBox: a boolean
    RadioPair,  // two radio buttons in a group, objectName and objectName + "No";
                // the first stands for true
    Number,     // QSpinBox: a whole number within the control's limits
    DateFormat, // QComboBox of the twelve date formats: the index
    Colour,     // a colour row: sample panel, "..." and "use default"
    HotKey,     // THotKeyEdit: the shortcut text
};

// One control and the setting it holds. Texts: a check box's caption, a
// group's title with the two buttons' captions, a label's text.
struct Control {
    const char* page; // Page::objectName
    const char* objectName;
    ControlKind kind;
    const char* setting; // value name in the main key
    const char* caption;
    const char* first = "";  // RadioPair: the true button
    const char* second = ""; // RadioPair: the false button
    int low = 0, high = 0;   // Number: the limits
};
// Every control that holds a setting, in the order the pages show them.
const std::vector<Control>& Controls();

// The Toolbars page's boxes that stand for View-menu commands, not settings.
struct CommandBox {
    const char* objectName;
    const char* caption;
    Cmd command;
};
inline constexpr int CommandBoxCount = 5;
const std::array<CommandBox, CommandBoxCount>& CommandBoxes();

// The snap distance kept within 1..100.
int ClampSnapThreshold(int pixels);
// A system-wide key needs Ctrl, Alt or Meta: no key alone, none with Shift
// as its only modifier, and no modifier key by itself.
bool IsAcceptableHotKey(QKeyCombination key);
// The shortcut text stored for a key, "Ctrl+Alt+Q".
QString HotKeyText(QKeyCombination key);

// TColor (0x00BBGGRR) of a QColor, and back (clWindowText from the palette).
TColor ToTColor(const QColor& color);

} // namespace SettingsPage

// The field that takes a key combination by being pressed: the combination
// shows as its shortcut text, "None" when there is none. Backspace or Delete
// alone clear it; combinations IsAcceptableHotKey refuses are ignored.
class THotKeyEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit THotKeyEdit(QWidget* parent = nullptr);

    // The stored text; "None" or empty for no key. Text that names no key
    // is kept as it is until another key is pressed.
    void setShortcutText(const QString& text);
    // Empty when the field holds no combination.
    QString shortcutText() const { return m_text; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString m_text;
};

// "Sample Text" on white in a rating band's colour; a click asks for another.
class TColourSample : public QLabel
{
    Q_OBJECT
public:
    explicit TColourSample(QWidget* parent = nullptr);
    TColor colour() const { return m_colour; }
    void setColour(TColor colour);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TColor m_colour = 0;
};

class SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 545;
    static constexpr int ClientHeight = 425;
    static constexpr const char* HelpTopic = "Using Pithbook\\Settings.htm";

    // Ticks of the boxes of CommandBoxes(), in their order.
    using CommandStates = std::array<bool, SettingsPage::CommandBoxCount>;

    SettingsDialog(const PithbookSettings& settings, const CommandStates& commands,
                  QWidget* parent = nullptr);

    // Copies every control of Controls() into its setting; nothing else of
    // `settings` changes.
    void store(PithbookSettings& settings) const;
    CommandStates commandStates() const;

    QTreeWidget* pageTree() const { return m_tree; }
    QLabel* header() const { return m_header; }
    // The page shown now (its objectName).
    QString currentPage() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildPage(const SettingsPage::Page& page);
    void addControl(QWidget* page, const SettingsPage::Control& control);
    void load(const PithbookSettings& settings, const CommandStates& commands);
    void chooseColour(TColourSample* sample);
    void followTicks();

    QTreeWidget* m_tree = nullptr;
    QLabel* m_header = nullptr;
    QStackedWidget* m_pages = nullptr;
};
