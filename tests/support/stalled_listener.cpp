/*
 * Binds a loopback socket and uses up its accept queue inside the constructor, so the object is
 * either ready or invalid as soon as it exists. connectFiller opens one connection at a time, and
 * the descriptors stay open until the destructor because they hold the queue's places. The port is
 * published only when a filler does not complete.
 */
#include "support/stalled_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// How long a filler connection may take to complete on loopback before we call the queue full.
constexpr int kHandshakeWaitMs = 100;
constexpr int kMaxFillers = 16;

sockaddr_in loopback(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Starts a non-blocking connection and reports whether it completed within kHandshakeWaitMs.
bool connectFiller(quint16 port, int *fd)
{
    *fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (*fd < 0)
        return false;
    const sockaddr_in address = loopback(port);
    if (::connect(*fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
        return true;
    pollfd waiting{*fd, POLLOUT, 0};
    // Writable only means the attempt has ended, connected or refused, so SO_ERROR below decides;
    // a time-out (0) or a poll error counts as not completed.
    if (::poll(&waiting, 1, kHandshakeWaitMs) <= 0)
        return false;
    int error = 0;
    socklen_t length = sizeof error;
    ::getsockopt(*fd, SOL_SOCKET, SO_ERROR, &error, &length);
    return error == 0;
}

} // namespace

StalledListener::StalledListener()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
        return;
    // Port 0 lets the kernel pick a free one, which getsockname then writes back into address.
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(m_listener, 0) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        return;
    }
    const quint16 port = ntohs(address.sin_port);
    // Fill the accept queue: connect until a handshake no longer completes.
    for (int i = 0; i < kMaxFillers; ++i) {
        int fd = -1;
        const bool completed = connectFiller(port, &fd);
        // The filler that stalled is kept too, so the destructor closes it with the rest.
        if (fd >= 0)
            m_fillers.append(fd);
        if (!completed) {
            m_port = port;
            return;
        }
    }
}

StalledListener::~StalledListener()
{
    for (int fd : m_fillers)
        ::close(fd);
    if (m_listener >= 0)
        ::close(m_listener);
}

QUrl StalledListener::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
}
