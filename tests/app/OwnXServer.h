#pragma once

// An X server of the test's own (Xvfb), with a window manager (openbox) when
// asked for, for tests that need real windows: frames, grabs, other clients.
// Where Xvfb is missing the test runs offscreen and skips those cases.

#include <QByteArray>
#include <QThread>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <csignal>
#include <initializer_list>
#include <string>
#include <vector>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

class OwnXServer
{
public:
    OwnXServer() = default;
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;
    ~OwnXServer()
    {
        for (pid_t p : {m_wm, m_server})
            if (p > 0) {
                kill(p, SIGTERM);
                waitpid(p, nullptr, 0);
            }
    }

    // Starts the server (and the window manager) and points DISPLAY and Qt at
    // it; before the QApplication is made. False when it could not be had.
    bool start(bool withWindowManager)
    {
        if (access("/usr/bin/Xvfb", X_OK) != 0)
            return false;
        // The server picks a free display and tells its number through a pipe.
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        const std::string fd = std::to_string(fds[1]);
        m_server = spawn("/usr/bin/Xvfb", {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0",
                                           "1024x768x24", "-nolisten", "tcp", nullptr});
        close(fds[1]);
        char number[16] = {};
        const ssize_t n = read(fds[0], number, sizeof number - 1);
        close(fds[0]);
        if (n <= 0)
            return false;
        const QByteArray display = ":" + QByteArray(number, int(n)).trimmed();
        if (!waitFor(display))
            return false;
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
        if (withWindowManager) {
            if (access("/usr/bin/openbox", X_OK) != 0)
                return true;
            m_wm = spawn("/usr/bin/openbox", {"openbox", "--sm-disable", nullptr});
            QThread::msleep(500); // until it manages new windows
        }
        return true;
    }
    bool hasWindowManager() const { return m_wm > 0; }

private:
    static pid_t spawn(const char* path, std::initializer_list<const char*> args)
    {
        const pid_t pid = fork();
        if (pid == 0) {
            // The server goes with the test, also when the test aborts: left
            // behind it would hold the test's output open and stall the run.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            std::vector<char*> argv;
            for (const char* a : args)
                argv.push_back(const_cast<char*>(a));
            execv(path, argv.data());
            _exit(127);
        }
        return pid;
    }

    static bool waitFor(const QByteArray& display)
    {
        for (int i = 0; i < 50; ++i) {
            xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
            const bool up = !xcb_connection_has_error(c);
            xcb_disconnect(c);
            if (up)
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    pid_t m_server = 0;
    pid_t m_wm = 0;
};
