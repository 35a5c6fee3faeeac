#pragma once

#include "socketio/backoff.h"
#include "socketio/options.h"
#include "socketio/packet.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class QWebSocket;

namespace socketio {

/// One Engine.IO connection over a WebSocket: handshake, heartbeat, and reconnection with back-off.
class Manager : public QObject
{
    Q_OBJECT

public:
    explicit Manager(Options options, QObject *parent = nullptr);
    ~Manager() override;

    /// Starts connecting unless connected, connecting or waiting for a reconnection attempt.
    void open();
    /// Closes the connection and stops reconnecting until the next open().
    void close();
    /// Schedules the next reconnection attempt after the back-off delay. Does nothing while
    /// connected or connecting, while an attempt is already scheduled, and after close().
    void reconnect();

    /// Sends a socket.io packet; false (and nothing sent) unless the connection is open.
    bool send(const Packet &packet);

    [[nodiscard]] bool isOpen() const { return m_state == State::Open; }
    [[nodiscard]] bool isReconnecting() const { return m_reconnecting; }
    [[nodiscard]] const Options &options() const { return m_options; }
    /// ws:// or wss:// URL of the Engine.IO endpoint.
    [[nodiscard]] QUrl endpoint() const;

Q_SIGNALS:
    /// The server's open packet arrived: the connection is usable.
    void opened();
    /// A socket.io packet arrived (well-formed; malformed ones are dropped and logged).
    void packetReceived(const socketio::Packet &packet);
    /// An open connection was lost ("transport close", "transport error", "ping timeout").
    void connectionLost(const QString &reason);
    /// A connection attempt failed ("timeout", "transport error", "bad open packet", ...).
    void openFailed(const QString &reason);
    /// A reconnection attempt starts now; counts from 1 since the last connection.
    void reconnectAttempt(int attempt);

private:
    enum class State { Closed, Opening, Open };

    void startAttempt();
    void dropSocket();
    void onTextFrame(QWebSocket *ws, const QString &frame);
    void onSocketGone(QWebSocket *ws, const QString &reason);
    void failOpen(const QString &reason);
    void loseConnection(const QString &reason);
    void sendFrame(const QString &frame);

    Options m_options;
    Backoff m_backoff;
    QPointer<QWebSocket> m_ws;
    State m_state = State::Closed;
    bool m_reconnecting = false;
    bool m_skipReconnect = false;
    QTimer m_connectTimer;
    QTimer m_heartbeatTimer;
    QTimer m_reconnectTimer;
    std::chrono::milliseconds m_heartbeatWindow{0};
};

} // namespace socketio
