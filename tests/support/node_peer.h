#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

/// The socket.io test server (tests/peers/socketio_peer.js) in a node process, driven by lines
/// on its stdin and read by the JSON lines it prints.
class NodePeer
{
public:
    static constexpr auto kWait = std::chrono::milliseconds(5000);

    NodePeer() = default;
    ~NodePeer();
    NodePeer(const NodePeer &) = delete;
    NodePeer &operator=(const NodePeer &) = delete;

    /// Starts the peer and waits for its port; an empty string on success, else what went wrong.
    QString start(const QStringList &arguments = {});
    [[nodiscard]] quint16 port() const { return m_port; }
    /// The node process's id; 0 when it is not running.
    [[nodiscard]] qint64 processId() const { return m_process.processId(); }

    /// Sends one command line.
    void command(const QString &line);
    /// Waits for the next unconsumed report of `event` that `match` accepts, and consumes it.
    std::optional<QJsonObject> waitFor(const QString &event, const std::function<bool(const QJsonObject &)> &match = {},
                                       std::chrono::milliseconds timeout = kWait);
    /// Asks for the number of live connections on "/user"; -1 when no answer came.
    int liveConnections();
    /// Server-side restart on the same port: stop, then listen again.
    bool stopServer();
    bool startServer();

private:
    void readLines();

    QProcess m_process;
    QByteArray m_buffer;
    QList<QJsonObject> m_reports;
    quint16 m_port = 0;
};
