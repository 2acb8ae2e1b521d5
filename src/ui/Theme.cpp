/*
 * Turns a theme kind and the desktop's palette into colours, palettes, style sheets and icons, and
 * puts them on windows. A dialog passes from dress() through applyToDialog(), which sets the
 * palette, then applyTo() for range bars, marked fields, headers and action images, then
 * applySkin() for toolbars and menus. Widgets and actions carry what they need between calls as
 * dynamic properties, so applying a theme again needs no list of them. The current theme is one
 * shared value, read by dress(), setActionImage() and the splitter handles when they paint. Style
 * sheets freeze palettes, so the palette has to be set before any sheet.
 */
#include "Theme.h"

#include <QApplication>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QToolBar>

#include <algorithm>
#include <cmath>

namespace Theme
{
namespace
{
// Setting it changes nothing on screen by itself: open windows keep their look until they are
// given the theme again.
Kind g_current = Blue;

// The names of the dynamic properties that hold the marks, the picture name and a widget's sheet
// from before the skin.
const char kFrameMark[] = "themeFieldFrame";
const char kHeaderMark[] = "themeHeader";
const char kImageName[] = "themeImage";
const char kOwnSheet[] = "themeOwnSheet";

// Whether `object` is part of `window` itself rather than of a dialog inside it.
bool belongsTo(const QObject* object, const QWidget* window)
{
    // The walk starts at the parent, so a dialog placed directly in the window still counts as the
    // window's, while the widgets inside that dialog do not.
    for (const QObject* p = object->parent(); p; p = p->parent()) {
        // Tested before the dialog check, because `window` may be a dialog itself and would
        // otherwise disown its own children.
        if (p == window)
            return true;
        if (qobject_cast<const QDialog*>(p))
            return false;
    }
    return false;
}
} // namespace

// Sets `sheet` on `widget`. A style sheet fixes the palettes of the widgets
// under it at the time it is set, and puts the fixed ones back when it goes:
// they are let go first so that they take the palette the window has now.
void restyle(QWidget* widget, const QString& sheet, const QString& own)
{
    // The old sheet goes first, then the palettes, then the new sheet; in another order the
    // widgets would keep colours of the former theme. This also drops palettes set by hand on the
    // widget or anything under it, such as one from setGradient(), which must then be set again.
    widget->setStyleSheet(QString());
    widget->setPalette(QPalette());
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->setPalette(QPalette());
    // `own` comes first so that, between rules of equal weight, those of `sheet` win. When both
    // are empty the widget is left with no sheet.
    if (!own.isEmpty() || !sheet.isEmpty())
        widget->setStyleSheet(own + sheet);
}

Colours colours(Kind kind, const QPalette& system)
{
    Colours c;
    // The blue colours are constants and take nothing from `system`, so they are the same on a
    // light and a dark desktop.
    if (kind == Blue) {
        c.window = QColor(0xC8, 0xD0, 0xE0);
        c.text = QColor(0x46, 0x55, 0x64);
        c.panelHighlight = QColor(0xF2, 0xF4, 0xF9);
        c.panelShadow = QColor(0x98, 0xA0, 0xB0);
        c.listBackground = Qt::white;
        c.readOnlyField = QColor(0xE6, 0xEA, 0xF0);
        c.listText = Qt::black;
        c.stripe = QColor(0xEE, 0xEE, 0xEE); // TColor 15658734
        c.dimText = Qt::gray;
        c.evenRow = QColor(253, 253, 253);
        c.oddRow = QColor(240, 240, 240);
        c.unfocusedSelection = QColor(179, 175, 199);
        c.topGradientFrom = QColor(0xC0, 0xCC, 0xE0);
        c.topGradientTo = QColor(0xA8, 0xB8, 0xD0);
        c.bottomGradientFrom = QColor(0xB8, 0xC8, 0xD8);
        c.bottomGradientTo = QColor(0xE0, 0xEC, 0xF8);
        c.topGradientShown = true;
        c.rangeBars = true;
        c.paintedSplitters = true;
        c.fieldFrames = true;
        c.headerFrom = Qt::white;
        c.headerTo = QColor(0xE1, 0xE6, 0xEA);
        c.headerLine = QColor(0xC8, 0xD0, 0xD8);
        c.headerHot = QColor(0x8C, 0x9D, 0xAE);
        c.headerText = c.text;
        return c;
    }
    c.window = system.color(QPalette::Button);
    c.text = system.color(QPalette::WindowText);
    c.panelHighlight = system.color(QPalette::Light);
    c.panelShadow = system.color(QPalette::Mid);
    c.listBackground = system.color(QPalette::Base);
    c.readOnlyField = system.color(QPalette::AlternateBase);
    c.listText = system.color(QPalette::Text);
    c.stripe = system.color(QPalette::AlternateBase);
    c.dimText = system.color(QPalette::Disabled, QPalette::Text);
    c.evenRow = system.color(QPalette::Base);
    c.oddRow = system.color(QPalette::AlternateBase);
    const QColor highlight = system.color(QPalette::Highlight);
    // The midpoint between the highlight and the even row, channel by channel: a highlight of (0,
    // 120, 215) on white rows gives (127, 187, 235).
    c.unfocusedSelection =
        QColor((highlight.red() + c.evenRow.red()) / 2, (highlight.green() + c.evenRow.green()) / 2,
               (highlight.blue() + c.evenRow.blue()) / 2);
    // The rows may be dark here, so fixed text colours cannot be used as they are. The flags not
    // set in this branch keep their default of false.
    c.adjustRowText = true;
    // Equal ends make the gradients a flat fill, so code that paints them needs no case for this
    // theme.
    c.topGradientFrom = c.topGradientTo = c.window;
    c.bottomGradientFrom = c.bottomGradientTo = c.window;
    c.headerFrom = c.headerTo = system.color(QPalette::Button);
    c.headerLine = system.color(QPalette::Mid);
    c.headerHot = system.color(QPalette::Midlight);
    c.headerText = system.color(QPalette::ButtonText);
    return c;
}

// Only the face and the highlighted text come from `system`; the other colours are fixed.
Skin skin(const QPalette& system)
{
    Skin s;
    s.face = system.color(QPalette::Window);
    s.popup = QColor(0xF3, 0xF5, 0xF8);
    s.border = QColor(0x62, 0x75, 0x88);
    s.toolbar = QColor(0xC8, 0xD0, 0xD8);
    s.checked = QColor(0xEB, 0xEE, 0xF1);
    s.checkedOver = QColor(0x0D, 0x0D, 0x7C);
    s.selBar = QColor(0xC8, 0xD0, 0xD8);
    s.selBarBorder = QColor(0x8C, 0x9D, 0xAE);
    s.selItem = QColor(0x4A, 0x59, 0x68);
    s.selItemBorder = QColor(0x4A, 0x59, 0x68);
    s.selPushed = QColor(0x0D, 0x0D, 0x7C);
    s.selPushedBorder = QColor(0x21, 0x21, 0x90);
    s.separator = QColor(0x83, 0x96, 0xA7);
    s.popupGradStart = QColor(0xE1, 0xE6, 0xEA);
    s.popupGradEnd = QColor(0xC8, 0xD0, 0xD8);
    s.menuText = QColor(0x56, 0x54, 0x70);
    s.highlightText = system.color(QPalette::HighlightedText);
    s.captionText = QColor(0x56, 0x54, 0x70);
    // The skin is a light one whatever the desktop's, so its disabled entries
    // are a mid grey between the text and the popup colour.
    s.disabledText = QColor(0xA0, 0xA6, 0xB0);
    return s;
}

QString menuSheet(Kind kind, const QPalette& system)
{
    // An empty sheet makes applySkin() put back just what the widget had of its own.
    if (kind != Blue)
        return {};
    // Each arg() call fills the lowest numbers still open: the first takes %1 to %9, the second
    // %10 to %16. So %15 is the sixth argument of the second call, s.checked. A new colour has to
    // go in at the place that matches its number.
    const Skin s = skin(system);
    // clang-format off
    return QStringLiteral(
        "QMenuBar { background: transparent; color: %1; spacing: 0px; }"
        "QMenuBar::item { background: transparent; padding: 2px 6px; border: 1px solid transparent; }"
        "QMenuBar::item:disabled { color: %9; }"
        "QMenuBar::item:selected { background: %2; border: 1px solid %3; color: %1; }"
        "QMenuBar::item:pressed { background: %4; border: 1px solid %5; color: %1; }"
        "QMenu { background: %4; color: %1; border: 1px solid %5; padding: 1px; }"
        "QMenu::item { padding: 3px 20px 3px 6px; border: 1px solid transparent; background: transparent; }"
        "QMenu::item:selected { background: %6; border: 1px solid %7; color: %8; }"
        "QMenu::item:disabled { color: %9; }"
        "QMenu::icon { padding-left: 4px; }"
        "QMenu::icon:checked { background: %15; border: 1px solid %3; position: absolute; top: 1px; right: 1px; bottom: 1px; left: 1px; }"
        "QMenu::separator { height: 1px; background: %10; margin: 3px 4px; }"
        "QMainWindow > QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %11, stop:1 %12); border: none; border-bottom: 1px solid %3; }"
        "QToolBar QToolButton { border: 1px solid transparent; background: transparent; color: %1; padding: 0px; }"
        "QToolBar QToolButton[popupMode=\"1\"] { padding-right: 11px; }"
        "QToolBar QToolButton::menu-button { border: 1px solid transparent; background: transparent; width: 10px; }"
        "QToolBar QToolButton::menu-button:hover { border: 1px solid %3; background: %2; }"
        "QToolBar QToolButton:hover { background: %2; border: 1px solid %3; }"
        "QToolBar QToolButton:pressed { background: %13; border: 1px solid %14; color: %8; }"
        "QToolBar QToolButton:checked { background: %15; border: 1px solid %3; }"
        "QToolBar QToolButton:checked:hover { background: %2; border: 1px solid %16; }"
        "QToolBar::separator { background: %10; width: 1px; margin: 4px 3px; }")
        .arg(s.menuText.name(), s.selBar.name(), s.selBarBorder.name(), s.popup.name(),
             s.border.name(), s.selItem.name(), s.selItemBorder.name(), s.highlightText.name(),
             s.disabledText.name())
        .arg(s.separator.name(), s.popupGradStart.name(), s.popupGradEnd.name(),
             s.selPushed.name(), s.selPushedBorder.name(), s.checked.name(),
             s.checkedOver.name());
    // clang-format on
}

QString headerSheet(Kind kind, const QPalette& system)
{
    // Only the blue sheet uses these. The standard one names palette roles, which are looked up in
    // the header's own palette.
    const Colours c = colours(kind, system);
    if (kind == Blue)
        // XP-like: a light gradient with a thick line under each section that
        // darkens under the mouse.
        return QStringLiteral(
                   "QHeaderView { background: %2; border: none; }"
                   "QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                   "stop:0 %1, stop:1 %2); color: %5; border: none; border-right: 1px solid %3; "
                   "border-bottom: 3px solid %3; padding: 0px 4px; }"
                   "QHeaderView::section:hover { border-bottom: 3px solid %4; }"
                   "QHeaderView::section:pressed { background: %2; }")
            .arg(c.headerFrom.name(), c.headerTo.name(), c.headerLine.name(), c.headerHot.name(),
                 c.headerText.name());
    // Flat buttons in the desktop's own colours: no bevel, a thin line between sections.
    return QStringLiteral(
        "QHeaderView { background: palette(button); border: none; }"
        "QHeaderView::section { background: palette(button); color: palette(button-text); "
        "border: none; border-right: 1px solid palette(mid); "
        "border-bottom: 1px solid palette(mid); padding: 1px 4px; }"
        "QHeaderView::section:hover { background: palette(midlight); }"
        "QHeaderView::section:pressed { background: palette(mid); }");
}

namespace
{
// Relative luminance as WCAG defines it, from 0 for black to 1 for white: each channel is made
// linear first, then weighted, green most and blue least.
double luminance(const QColor& c)
{
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Ranges from 1 for equal colours to 21 for black on white (1.05 / 0.05). The order of the two
// arguments does not matter.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
} // namespace

QColor readable(const QColor& wanted, const QColor& background)
{
    // The contrast ordinary text needs to be read easily (WCAG AA).
    constexpr double kReadable = 4.5;
    // A colour that already reads well is returned untouched, so fixed colours shift only where
    // they have to.
    if (contrast(wanted, background) >= kReadable)
        return wanted;
    // Darker on a light background, lighter on a dark one, keeping the hue,
    // just as far as needed.
    const bool dark = luminance(background) < 0.18;
    // Near a luminance of 0.18 white and black both reach the limit: 1.05 / 0.23 is about 4.57 and
    // 0.23 / 0.05 is 4.6. Whichever way the lightness moves, its far end is therefore readable.
    float h, s, l, alpha;
    wanted.getHslF(&h, &s, &l, &alpha);
    QColor c = wanted;
    // Fifty steps of 0.02 span the whole lightness range, so even a colour starting at the wrong
    // end gets there, and the count also ends the loop. Hue, saturation and alpha stay as they
    // were.
    for (int step = 0; step < 50 && contrast(c, background) < kReadable; ++step) {
        l = dark ? std::min(1.0f, l + 0.02f) : std::max(0.0f, l - 0.02f);
        c = QColor::fromHslF(h, s, l, alpha);
    }
    return c;
}

QString imagePath(Kind kind, const QString& name)
{
    const QString first = QStringLiteral(":/share/icons/%1.svg").arg(name);
    if (kind == Blue)
        return first;
    // The second set is told apart by its folder, so a name without a slash can only mean the
    // first set.
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return first;
    // The slash stays with the second half: "actions/save" becomes
    // ":/share/icons/actions_win/save.svg".
    const QString second =
        QStringLiteral(":/share/icons/%1_win%2.svg").arg(name.left(slash), name.mid(slash));
    // A picture the second set lacks comes from the first.
    return QFile::exists(second) ? second : first;
}

Kind chosen(int setting, const QPalette& system)
{
    // Any other value, FollowDesktop or an unknown number such as 7, is settled by the desktop's
    // palette, so the cast sees only values the enum has.
    if (setting == Standard || setting == Blue)
        return Kind(setting);
    return isDark(system) ? Standard : Blue;
}

bool isDark(const QPalette& palette)
{
    // Judged by the window colour alone, at the middle of the 0 to 255 range. The blue theme's
    // window, with a lightness of (200 + 224) / 2 = 212, counts as light.
    return palette.color(QPalette::Window).lightness() < 128;
}

QIcon image(Kind kind, const QString& name)
{
    const QString path = imagePath(kind, name);
    if (kind == Blue || !isDark(QGuiApplication::palette()))
        return QIcon(path);
    // The standard set is drawn in the desktop's manner with dark outlines,
    // which a dark desktop would swallow: there they are drawn light.
    QFile file(path);
    // An unreadable file falls back to the plain icon, as if the desktop were light.
    if (!file.open(QIODevice::ReadOnly))
        return QIcon(path);
    QByteArray svg = file.readAll();
    // A replacement in the SVG's text: it catches only this exact lower-case spelling, so an
    // outline written in another way keeps its colour.
    svg.replace("#4d4d4d", "#d0d0d0");
    QSvgRenderer renderer(svg);
    QIcon icon;
    // The changed picture exists only in memory, with no path a QIcon could load, so it is drawn
    // ahead at the usual icon sizes.
    for (const int size : {16, 20, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        // A new pixmap has undefined contents, which would show through around the drawing.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        // Painting must be over before the icon takes the pixmap.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void setActionImage(QAction* action, const QString& name)
{
    // The name is kept even though the icon is set at once, because applyTo() looks the picture up
    // again by it when the theme changes.
    action->setProperty(kImageName, name);
    action->setIcon(image(current(), name));
}

void markFieldFrame(QWidget* field)
{
    // Only a mark: the frame changes at the next applyTo() of the window.
    field->setProperty(kFrameMark, true);
}

void markHeader(QHeaderView* header)
{
    header->setProperty(kHeaderMark, true);
}

void applyTo(QWidget* window, Kind kind, const QPalette& system)
{
    const Colours c = colours(kind, system);
    // findChildren() goes down into nested dialogs too, hence the belongsTo() test here and in the
    // loops below.
    for (RangeBar* bar : window->findChildren<RangeBar*>())
        if (belongsTo(bar, window))
            bar->setShownForTheme(c.rangeBars);
    const QString headers = headerSheet(kind, system);
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!belongsTo(w, window))
            continue;
        // A widget without the mark yields an invalid variant, which reads as false.
        if (w->property(kFrameMark).toBool()) {
            if (auto* edit = qobject_cast<QLineEdit*>(w))
                edit->setFrame(c.fieldFrames);
            else if (auto* box = qobject_cast<QComboBox*>(w))
                box->setFrame(c.fieldFrames);
            else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
                spin->setFrame(c.fieldFrames);
            else if (auto* frame = qobject_cast<QFrame*>(w))
                frame->setFrameShape(c.fieldFrames ? QFrame::StyledPanel : QFrame::NoFrame);
        }
        // No own sheet is passed, so a marked header loses any sheet set on it elsewhere.
        if (w->property(kHeaderMark).toBool())
            restyle(w, headers);
    }
    for (QAction* action : window->findChildren<QAction*>()) {
        // Actions without a remembered name are left alone, so an icon set directly with setIcon()
        // survives a change of theme.
        const QString name = action->property(kImageName).toString();
        if (!name.isEmpty() && belongsTo(action, window))
            action->setIcon(image(kind, name));
    }
}

void setGradient(QWidget* bar, const QColor& from, const QColor& to, bool across)
{
    // In bounding mode the coordinates run from 0 to 1 over the widget, so the gradient stretches
    // with it: (0, 0) to (0, 1) runs down, (0, 0) to (1, 0) across.
    QLinearGradient g(0, 0, across ? 1 : 0, across ? 0 : 1);
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    QPalette p; // only its background is the bar's own
    p.setBrush(QPalette::Window, QBrush(g));
    bar->setPalette(p);
    // Without this a plain child widget does not paint its palette's background and the gradient
    // would not show.
    bar->setAutoFillBackground(true);
}

void applySkin(const QList<QWidget*>& widgets, Kind kind, const QPalette& system)
{
    const QString sheet = menuSheet(kind, system);
    for (QWidget* w : widgets) {
        // A toolbar's own sheet (its spacing) stays under the skin.
        QVariant own = w->property(kOwnSheet);
        // The sheet is recorded on the first call only. Later the widget already wears the skin,
        // and reading its sheet again would pile one skin on another. An empty sheet is recorded
        // as well, since an empty string is still a valid variant. A sheet set on the widget after
        // that is replaced at the next call.
        if (!own.isValid()) {
            own = w->styleSheet();
            w->setProperty(kOwnSheet, own);
        }
        restyle(w, sheet, own.toString());
    }
}

void applyToDialog(QWidget* dialog, Kind kind, const QPalette& system)
{
    // The palette comes before applyTo() and applySkin(), whose style sheets fix the colours they
    // find.
    dialog->setPalette(palette(kind, system));
    applyTo(dialog, kind, system);
    // Its toolbars and pop-up menus wear the skin as the main window's do.
    QList<QWidget*> skinned;
    for (QToolBar* bar : dialog->findChildren<QToolBar*>())
        if (belongsTo(bar, dialog))
            skinned.append(bar);
    // Menus are found through their parents, so one whose parent chain does not lead to this
    // dialog stays unskinned.
    for (QMenu* menu : dialog->findChildren<QMenu*>())
        if (belongsTo(menu, dialog))
            skinned.append(menu);
    applySkin(skinned, kind, system);
}

void dress(QWidget* dialog)
{
    // Relies on setCurrent() having been called; before that the theme is the blue one.
    applyToDialog(dialog, current(), QApplication::palette());
}

Kind current()
{
    return g_current;
}

void setCurrent(Kind kind)
{
    g_current = kind;
}

QPalette palette(Kind kind, const QPalette& system)
{
    if (kind != Blue)
        return system;
    const Colours c = colours(kind, system);
    QPalette p = system;
    // Active and inactive are set alike, so a window does not change colour when it loses the
    // focus. The highlight roles are not touched and stay the desktop's.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Window, c.window);
        p.setColor(g, QPalette::Button, c.window);
        p.setColor(g, QPalette::WindowText, c.text);
        p.setColor(g, QPalette::ButtonText, c.text);
        // The theme has one light and one dark edge colour, so Light and Midlight share the first,
        // Mid and Dark the second.
        p.setColor(g, QPalette::Light, c.panelHighlight);
        p.setColor(g, QPalette::Midlight, c.panelHighlight);
        p.setColor(g, QPalette::Mid, c.panelShadow);
        p.setColor(g, QPalette::Dark, c.panelShadow);
        // The blue theme is a light one whatever the desktop's: its texts and
        // fields are dark on light.
        p.setColor(g, QPalette::Base, Qt::white);
        p.setColor(g, QPalette::AlternateBase, QColor(0xF3, 0xF5, 0xF8));
        p.setColor(g, QPalette::Text, Qt::black);
        p.setColor(g, QPalette::ToolTipBase, QColor(0xF3, 0xF5, 0xF8));
        p.setColor(g, QPalette::ToolTipText, Qt::black);
    }
    // The disabled group takes over only the background colours; its text colours stay those of
    // `system`.
    p.setColor(QPalette::Disabled, QPalette::Window, c.window);
    p.setColor(QPalette::Disabled, QPalette::Button, c.window);
    return p;
}
} // namespace Theme

namespace
{
// Reads the theme at each paint rather than keeping it, so a repaint is enough to follow a change.
class ThemedHandle : public QSplitterHandle
{
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (Theme::current() != Theme::Blue) {
            QSplitterHandle::paintEvent(event);
            return;
        }
        QPainter p(this);
        const QRect r = rect();
        const bool across = orientation() == Qt::Horizontal; // a bar between side-by-side panes
        // The gradient runs over the thickness of the bar, not along it: left to right for an
        // upright bar between side-by-side panes.
        QLinearGradient g(r.topLeft(), across ? r.topRight() : r.bottomLeft());
        g.setColorAt(0, QColor(Theme::SplitterFrom));
        g.setColorAt(1, QColor(Theme::SplitterTo));
        p.fillRect(r, g);
        p.setPen(QColor(Theme::SplitterLine));
        p.setBrush(Qt::NoBrush);
        // An outline drawn with a one pixel pen reaches one pixel past the rectangle's size, so
        // each is shrunk by one to keep its right and bottom lines inside the handle.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        // The end squares are as wide as the bar is thick: a handle of 6 by 200 gets one at y = 0
        // and one at y = 194.
        const int side = across ? r.width() : r.height();
        if (across) {
            p.drawRect(QRect(0, 0, side, side).adjusted(0, 0, -1, -1));
            p.drawRect(QRect(0, r.height() - side, side, side).adjusted(0, 0, -1, -1));
        } else {
            p.drawRect(QRect(0, 0, side, side).adjusted(0, 0, -1, -1));
            p.drawRect(QRect(r.width() - side, 0, side, side).adjusted(0, 0, -1, -1));
        }
    }
};
} // namespace

QSplitterHandle* ThemedSplitter::createHandle()
{
    // The splitter is the handle's parent and so deletes it.
    return new ThemedHandle(orientation(), this);
}

RangeBar::RangeBar(QAbstractScrollArea* view, QWidget* parent)
    : QScrollBar(Qt::Vertical, parent), m_view(view)
{
    // Taken from the view's name at this moment, so the view has to be named before its bar is
    // made.
    setObjectName(view->objectName() + QStringLiteral("RangeBar"));
    QScrollBar* own = view->verticalScrollBar();
    const auto follow = [this, own] {
        // The range goes in before the value, because setValue() clamps to the range in force and
        // would cut a position beyond the old one.
        setRange(own->minimum(), own->maximum());
        setPageStep(own->pageStep());
        setSingleStep(own->singleStep());
        setValue(own->value());
    };
    connect(own, &QScrollBar::rangeChanged, this, follow);
    // The two connections do not chase each other: setValue() emits nothing when the value is
    // already the same.
    connect(own, &QScrollBar::valueChanged, this, &QScrollBar::setValue);
    connect(this, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
    // The signals report only later changes, so the present state is copied once here.
    follow();
}

void RangeBar::setShownForTheme(bool shown)
{
    setVisible(shown);
    // A scroll bar that is switched off still keeps its range and value, which is what this bar
    // reads and moves.
    m_view->setVerticalScrollBarPolicy(shown ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (!m_togglesFrame)
        return;
    // Ties the frame to the bar: none while the bar is shown, the usual panel otherwise.
    // setTogglesFrame(false) returns above and leaves the frame as it is.
    if (auto* frame = qobject_cast<QFrame*>(m_view))
        frame->setFrameShape(shown ? QFrame::NoFrame : QFrame::StyledPanel);
}

QWidget* WithRangeBar(QAbstractScrollArea* view, RangeBar** bar, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The box becomes the view's parent and deletes it along with the bar; the box itself belongs
    // to `parent`, or to the caller when that is null.
    view->setParent(box);
    layout->addWidget(view);
    auto* range = new RangeBar(view, box);
    layout->addWidget(range);
    if (bar)
        *bar = range;
    return box;
}
