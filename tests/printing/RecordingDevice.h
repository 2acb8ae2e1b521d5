/*
 * Takes the place of paper or a screen under a QPainter: the painter gets its engine from the
 * device, and each text item drawn ends up in the engine's list, in drawing order. The engine
 * cannot tell where a new page starts, so the caller sets its page number before drawing each
 * page. Nothing here clears the list.
 */
#pragma once

// A paint device that keeps the texts drawn on it with their places in
// device units, page by page, so tests can read what a printout shows.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include <vector>

struct DrawnText {
    int page = 0;
    QPointF at; // baseline start, device units
    QString text;
    bool clipped = false; // outside the painter's clip when drawn
};

class RecordingEngine : public QPaintEngine
{
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        // The painter passes p in its own coordinates, so its scaling and translation are applied
        // here to get device units.
        const QPointF at = painter()->combinedTransform().map(p);
        bool clipped = false;
        if (painter()->hasClipping()) {
            const QRegion clip = painter()->clipRegion() * painter()->combinedTransform();
            // Only the start of the baseline is tested, with one unit of slack on each side for
            // rounding.
            clipped = !clip.boundingRect().adjusted(-1, -1, 1, 1).contains(at.toPoint());
        }
        texts.push_back({page, at, item.text(), clipped});
    }
    Type type() const override { return QPaintEngine::User; }

    int page = 1;
    std::vector<DrawnText> texts;
};

class RecordingDevice : public QPaintDevice
{
public:
    // An A4 page at `dpi`.
    explicit RecordingDevice(int dpi = 300) : m_dpi(dpi) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    RecordingEngine& engine() { return m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            // At 300 dpi this gives 2480 units across, and the height below gives 3508.
            return qRound(210 / 25.4 * m_dpi);
        case PdmHeight:
            return qRound(297 / 25.4 * m_dpi);
        case PdmWidthMM:
            return 210;
        case PdmHeightMM:
            return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dpi;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    int m_dpi;
    // Mutable because paintEngine() is const but has to hand out a pointer to an engine that can
    // be changed.
    mutable RecordingEngine m_engine;
};
