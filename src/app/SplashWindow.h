#pragma once

#include <QElapsedTimer>
#include <QWidget>

// The picture shown while the program starts: borderless, centred, 378 × 327,
// on screen for at least two seconds.
class SplashWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int MinimumMs = 2000;
    SplashWindow();
    // Waits, handling events, until the splash has been up two seconds (or
    // the wait is cancelled); then closes.
    void finish();
    // Ends the wait of finish() at once: the program is told to end.
    void cancelWait() { m_cancelled = true; }
    // True once the splash has been up its two seconds.
    bool hasBeenUpLongEnough() const { return m_shown.elapsed() >= MinimumMs; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QElapsedTimer m_shown;
    bool m_cancelled = false;
};
