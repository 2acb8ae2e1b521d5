#pragma once

#include <QElapsedTimer>
#include <QWidget>

// The picture shown while the program starts: borderless, centred, 378 × 327,
// on screen for at least two seconds.
class TSplash : public QWidget {
    Q_OBJECT
public:
    static constexpr int MinimumMs = 2000;
    TSplash();
    // Waits, handling events, until the splash has been up two seconds; then closes.
    void finish();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QElapsedTimer m_shown;
};
