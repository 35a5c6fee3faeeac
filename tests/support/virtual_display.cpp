/*
 * Starts an Xvfb server as a child process, reads from a pipe which display it chose, and ends it
 * on destruction. A failed start leaves its reason in m_error and m_display unset.
 */
#include "support/virtual_display.h"

#include "support/tied_process.h"

#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

VirtualDisplay::VirtualDisplay()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        m_error = "no pipe for Xvfb";
        return;
    }
    // SIGTERM when the test process ends: Xvfb then removes its lock file and socket.
    m_pid = tiedprocess::spawn(
        {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, fds[1],
        SIGTERM);
    ::close(fds[1]);
    if (m_pid <= 0) {
        m_pid = -1;
        ::close(fds[0]);
        m_error = "Xvfb could not be started (package xvfb, installed by scripts/install-deps)";
        return;
    }
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    char c = 0;
    // Each byte may take up to 10 s. If Xvfb exits early, read() returns 0 and ends the loop,
    // because the parent has already closed its own write end.
    while (::poll(&ready, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
        number.push_back(c);
    ::close(fds[0]);
    if (number.empty()) {
        m_error = "Xvfb gave no display";
        return;
    }
    m_display = ":" + number;
}

VirtualDisplay::~VirtualDisplay()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
}
