#pragma once

#include "socketio/options.h"
#include "socketio/packet.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>

namespace socketio {

class Manager;

/// A socket.io client socket on one namespace, with its own connection manager.
///
/// Life cycle signals: connected, disconnected(reason), connectError, reconnectAttempt. Server
/// events go to handlers registered with on(). After close() nothing of this socket runs again:
/// no signal, no handler, no acknowledgement callback. Everything runs on the thread that owns
/// the socket; from inside its own handlers, dispose of it with deleteLater(), not delete.
class Socket : public QObject
{
    Q_OBJECT

public:
    /// Receives the arguments of a server event (or of an acknowledgement).
    using Handler = std::function<void(const QJsonArray &args)>;
    using HandlerId = std::uint64_t;

    explicit Socket(Options options, QObject *parent = nullptr);
    ~Socket() override;

    /// Connects (or resumes connecting) to the namespace. Does nothing after close().
    void open();
    /// Leaves the namespace and closes the connection without reconnecting; emits
    /// disconnected("io client disconnect") when it was connected. open() may follow.
    void disconnect();
    /// Closes the whole connection for good and stops reconnecting; from here on the socket is
    /// inert: handlers, acknowledgement callbacks and signals never run again.
    void close();

    /// Adds a handler of a server event; handlers of one event run in the order added.
    HandlerId on(const QString &event, Handler handler);
    /// Removes every handler of the event.
    void off(const QString &event);
    /// Removes one handler.
    void off(HandlerId id);

    /// Sends an event; false (nothing sent) unless connected.
    bool emitEvent(const QString &event, const QJsonArray &args = {});
    /// Sends an event that asks for an acknowledgement; `callback` gets its arguments, unless
    /// `context` (not null) is gone by then, the connection was lost meanwhile, or the socket
    /// was closed. Events the server sends with an acknowledgement request are not acknowledged.
    bool emitWithAck(const QString &event, const QJsonArray &args, QObject *context, Handler callback);

    [[nodiscard]] bool isConnected() const { return m_connected; }
    [[nodiscard]] bool isClosed() const { return m_closed; }
    /// The namespace session id while connected.
    [[nodiscard]] QString id() const { return m_id; }
    [[nodiscard]] QString nsp() const;
    /// The connection manager (reconnect() asks for the next reconnection attempt).
    [[nodiscard]] Manager *manager() const { return m_manager; }

Q_SIGNALS:
    /// The namespace accepted the connection (again after each reconnection).
    void connected();
    /// The namespace connection ended: "io server disconnect", "io client disconnect",
    /// "transport close", "transport error" or "ping timeout".
    void disconnected(const QString &reason);
    /// A connection attempt failed (`message`: "timeout", "transport error", ...) or the server
    /// refused the namespace (its message and data). A refusal stops reconnecting.
    void connectError(const QString &message, const QJsonValue &data);
    /// A reconnection attempt starts; counts from 1 since the last connection.
    void reconnectAttempt(int attempt);

private:
    struct PendingAck
    {
        QPointer<QObject> context;
        Handler callback;
    };
    struct Registration
    {
        QString event;
        Handler handler;
    };

    void onOpened();
    void onPacket(const Packet &packet);
    void onConnectionLost(const QString &reason);
    void onOpenFailed(const QString &reason);
    void dispatchEvent(const Packet &packet);
    void dispatchAck(const Packet &packet);
    void endSession();

    Manager *m_manager = nullptr;
    bool m_connected = false;
    bool m_closed = false;
    QString m_id;
    std::map<HandlerId, Registration> m_handlers; // ordered by id, i.e. by registration
    HandlerId m_nextHandlerId = 1;
    QHash<std::uint64_t, PendingAck> m_acks;
    std::uint64_t m_nextAckId = 0;
};

} // namespace socketio
