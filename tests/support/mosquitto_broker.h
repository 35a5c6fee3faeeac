#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

/// The Debian mosquitto broker in a child process on a free loopback port, anonymous and without
/// persistence, as the real peer of the MQTT tests. kill() and restart() inject broker faults.
class MosquittoBroker
{
public:
    MosquittoBroker() = default;
    ~MosquittoBroker();
    MosquittoBroker(const MosquittoBroker &) = delete;
    MosquittoBroker &operator=(const MosquittoBroker &) = delete;

    /// Picks a free port (unless one was reserved with reservePort()), starts the broker and waits
    /// until it accepts connections; an empty string on success, else what went wrong (with its
    /// output).
    QString start();
    /// Chooses the port now without starting, for tests that start the broker late.
    quint16 reservePort();
    /// SIGKILL: the broker vanishes without closing anything properly.
    void kill();
    /// Starts it again on the same port.
    QString restart();

    [[nodiscard]] quint16 port() const { return m_port; }
    [[nodiscard]] static QString host() { return QStringLiteral("127.0.0.1"); }
    [[nodiscard]] bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    /// The broker process's id; 0 when it is not running.
    [[nodiscard]] qint64 processId() const { return m_process.processId(); }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};
