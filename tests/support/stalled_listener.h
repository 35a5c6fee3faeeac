#pragma once

#include <QList>
#include <QtGlobal>
#include <QUrl>

/// A loopback port whose accept queue is full, so new connections never complete: a client
/// connecting to it hangs in the TCP handshake until its own connect time-out.
///
/// It is a raw socket listening with backlog 0 and never accepting; the constructor fills the
/// queue with its own connections. Linux then drops further SYNs instead of refusing them.
class StalledListener
{
public:
    StalledListener();
    ~StalledListener();
    StalledListener(const StalledListener &) = delete;
    StalledListener &operator=(const StalledListener &) = delete;

    [[nodiscard]] bool isValid() const { return m_port != 0; }
    [[nodiscard]] quint16 port() const { return m_port; }
    [[nodiscard]] QUrl url(const QString &path = {}) const;

private:
    int m_listener = -1;
    QList<int> m_fillers;
    quint16 m_port = 0;
};
