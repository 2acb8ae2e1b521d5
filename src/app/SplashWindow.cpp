/*
 * Shows a start picture with the program's version drawn over it and keeps it up for a minimum
 * time. The constructor puts the window on screen and starts the clock; a later call of finish()
 * handles events until MinimumMs has passed, then closes it. As events are handled during that
 * wait, one of them can call cancelWait() and so end it.
 */
#include "SplashWindow.h"

#include "session/BuildInfo.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QThread>

SplashWindow::SplashWindow()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TSplash"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(378, 327);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    repaint();
    QApplication::processEvents();
    // Started after the first paint, so that the time taken to get the picture up is not counted.
    m_shown.start();
}

void SplashWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    QSvgRenderer picture(QStringLiteral(":/share/icons/app/splash.svg"));
    if (picture.isValid())
        picture.render(&p, rect());
    // The version goes into the picture's footer here, so that it is always
    // the program's own: right-aligned at x 358 on the baseline at y 306.
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Verdana")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0x17, 0x3a, 0x80));
    const QString version =
        QCoreApplication::translate("TSplash", "Version %1").arg(QStringLiteral(PITHBOOK_VERSION));
    // Subtracting the text's width aligns it right: a version 90 pixels wide starts at x 268.
    p.drawText(QPoint(358 - QFontMetrics(font).horizontalAdvance(version), 306), version);
}

void SplashWindow::finish()
{
    while (!m_cancelled && m_shown.elapsed() < MinimumMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    close();
}
