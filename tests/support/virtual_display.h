#pragma once

#include <string>

#include <sys/types.h>

/// An X server of a test's own: Xvfb on a display it picks itself (-displayfd), without TCP. It
/// is up (accepting clients) once the constructor returns without an error; the destructor stops
/// it. It holds no Qt object, so a test can start it before the application object.
class VirtualDisplay
{
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    /// Why there is no display; empty when it is up.
    [[nodiscard]] const std::string &error() const { return m_error; }
    /// ":<number>", for DISPLAY.
    [[nodiscard]] const std::string &display() const { return m_display; }
    [[nodiscard]] pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    std::string m_display;
    std::string m_error;
};
