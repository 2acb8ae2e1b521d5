#include "SplashWindow.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QThread>

TSplash::TSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TSplash"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(378, 327);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    repaint();
    QApplication::processEvents();
    m_shown.start();
}

void TSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    QSvgRenderer picture(QStringLiteral(":/share/icons/app/splash.svg"));
    if (picture.isValid())
        picture.render(&p, rect());
}

void TSplash::finish()
{
    while (m_shown.elapsed() < MinimumMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    close();
}
