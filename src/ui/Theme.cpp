#include "Theme.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>

namespace Theme
{
namespace
{
Kind g_current = Blue;
}

Colours colours(Kind kind, const QPalette& system)
{
    Colours c;
    if (kind == Blue) {
        c.window = QColor(0xC8, 0xD0, 0xE0);
        c.text = QColor(0x46, 0x55, 0x64);
        c.panelHighlight = QColor(0xF2, 0xF4, 0xF9);
        c.panelShadow = QColor(0x98, 0xA0, 0xB0);
        c.listBackground = Qt::white;
        c.topGradientFrom = QColor(0xC0, 0xCC, 0xE0);
        c.topGradientTo = QColor(0xA8, 0xB8, 0xD0);
        c.bottomGradientFrom = QColor(0xB8, 0xC8, 0xD8);
        c.bottomGradientTo = QColor(0xE0, 0xEC, 0xF8);
        c.topGradientShown = true;
        c.rangeBars = true;
        c.paintedSplitters = true;
        c.fieldFrames = true;
        return c;
    }
    c.window = system.color(QPalette::Button);
    c.text = system.color(QPalette::WindowText);
    c.panelHighlight = system.color(QPalette::Light);
    c.panelShadow = system.color(QPalette::Mid);
    c.listBackground = system.color(QPalette::Base);
    c.topGradientFrom = c.topGradientTo = c.window;
    c.bottomGradientFrom = c.bottomGradientTo = c.window;
    return c;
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
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Window, c.window);
        p.setColor(g, QPalette::Button, c.window);
        p.setColor(g, QPalette::WindowText, c.text);
        p.setColor(g, QPalette::ButtonText, c.text);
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
    p.setColor(QPalette::Disabled, QPalette::Window, c.window);
    p.setColor(QPalette::Disabled, QPalette::Button, c.window);
    return p;
}
} // namespace Theme

namespace
{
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
        QLinearGradient g(r.topLeft(), across ? r.topRight() : r.bottomLeft());
        g.setColorAt(0, QColor(Theme::SplitterFrom));
        g.setColorAt(1, QColor(Theme::SplitterTo));
        p.fillRect(r, g);
        p.setPen(QColor(Theme::SplitterLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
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
    return new ThemedHandle(orientation(), this);
}

RangeBar::RangeBar(QAbstractScrollArea* view, QWidget* parent)
    : QScrollBar(Qt::Vertical, parent), m_view(view)
{
    setObjectName(view->objectName() + QStringLiteral("RangeBar"));
    QScrollBar* own = view->verticalScrollBar();
    const auto follow = [this, own] {
        setRange(own->minimum(), own->maximum());
        setPageStep(own->pageStep());
        setSingleStep(own->singleStep());
        setValue(own->value());
    };
    connect(own, &QScrollBar::rangeChanged, this, follow);
    connect(own, &QScrollBar::valueChanged, this, &QScrollBar::setValue);
    connect(this, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
    follow();
}

void RangeBar::setShownForTheme(bool shown)
{
    setVisible(shown);
    m_view->setVerticalScrollBarPolicy(shown ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (auto* frame = qobject_cast<QFrame*>(m_view))
        frame->setFrameShape(shown ? QFrame::NoFrame : QFrame::StyledPanel);
}

QWidget* WithRangeBar(QAbstractScrollArea* view, RangeBar** bar, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    view->setParent(box);
    layout->addWidget(view);
    *bar = new RangeBar(view, box);
    layout->addWidget(*bar);
    return box;
}
