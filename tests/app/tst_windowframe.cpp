// The main window's place under a real window manager, whose frame puts the
// window's contents below and right of the place the window is moved to.
// Without Xvfb and openbox the cases are skipped.

#include "OwnXServer.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QTest>

namespace
{
OwnXServer* g_server = nullptr;
} // namespace

class TestWindowFrame : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // F8 there and back: the window comes back exactly to where it was, and
    // goes exactly to the stored place of the other view.
    void switchingViewsKeepsThePlace()
    {
        if (!g_server || !g_server->hasWindowManager())
            QSKIP("needs Xvfb and openbox");
        WindowFixture f;
        Database db;
        db.buildDefaultTree();
        QVERIFY(f.start(db));
        MainWindow& w = *f.window;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Framed: the contents sit below the title bar.
        QTRY_VERIFY(w.geometry().top() > w.frameGeometry().top());
        w.move(150, 120);
        QTRY_COMPARE(w.pos(), QPoint(150, 120));
        const QPoint vertical(198, 100); // the vertical view's place at first

        f.run(Cmd::SwitchView);
        QTRY_COMPARE(w.pos(), vertical);
        f.run(Cmd::SwitchView);
        QTRY_COMPARE(w.pos(), QPoint(150, 120));
        f.run(Cmd::SwitchView);
        QTRY_COMPARE(w.pos(), vertical);
        f.run(Cmd::SwitchView);
        QTRY_COMPARE(w.pos(), QPoint(150, 120));
    }
};

int main(int argc, char** argv)
{
    OwnXServer server;
    if (server.start(/*withWindowManager=*/true))
        g_server = &server;
    QApplication app(argc, argv);
    TestWindowFrame test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowframe.moc"
