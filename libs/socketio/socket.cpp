/*
 * Runs one namespace session on top of the manager's connection. When the manager reports it open,
 * a CONNECT packet goes out, and the server's CONNECT reply turns m_connected on; until then
 * events are dropped in both directions. However a session ends, endSession() resets its state
 * before the disconnected signal, so slots see the new state and may call back in. m_closed is
 * separate and final: once set, it stays set.
 */
#include "socketio/socket.h"

#include "socketio/logging.h"
#include "socketio/manager.h"
#include "socketio/packet_codec.h"

#include <QJsonObject>

#include <vector>

namespace socketio {

Socket::Socket(Options options, QObject *parent)
    : QObject(parent)
    , m_manager(new Manager(std::move(options), this))
{
    // The last connection forwards the manager's signal straight to the signal of the same name.
    QObject::connect(m_manager, &Manager::opened, this, &Socket::onOpened);
    QObject::connect(m_manager, &Manager::packetReceived, this, &Socket::onPacket);
    QObject::connect(m_manager, &Manager::connectionLost, this, &Socket::onConnectionLost);
    QObject::connect(m_manager, &Manager::openFailed, this, &Socket::onOpenFailed);
    QObject::connect(m_manager, &Manager::reconnectAttempt, this, &Socket::reconnectAttempt);
}

Socket::~Socket()
{
    // The manager is a child object, deleted later by QObject's destructor, so it and the members
    // still exist for this call. After an earlier close() this does nothing.
    close();
}

QString Socket::nsp() const
{
    return m_manager->options().nsp;
}

void Socket::open()
{
    if (m_closed || m_connected)
        return;
    // Manager::open() does nothing on a connection that is already open, so no opened signal would
    // follow; the CONNECT packet is therefore sent directly.
    if (m_manager->isOpen())
        onOpened();
    else
        m_manager->open();
}

void Socket::disconnect()
{
    if (m_closed)
        return;
    // Remembered because endSession() clears the flag. The DISCONNECT packet has to go out before
    // the connection closes, and ending the session first makes onConnectionLost ignore a loss
    // reported during the close, so disconnected is emitted once.
    const bool wasConnected = m_connected;
    if (m_connected)
        m_manager->send(controlPacket(PacketType::Disconnect, nsp()));
    endSession();
    m_manager->close();
    if (wasConnected)
        Q_EMIT disconnected(QStringLiteral("io client disconnect"));
}

void Socket::close()
{
    if (m_closed)
        return;
    m_closed = true;
    // Cuts the manager's signals first, including the forwarded one, so nothing that happens
    // during the shutdown reaches this socket's users. The qualified name is needed because
    // Socket::disconnect() hides the QObject overloads.
    QObject::disconnect(m_manager, nullptr, this, nullptr);
    if (m_connected)
        m_manager->send(controlPacket(PacketType::Disconnect, nsp()));
    endSession();
    m_handlers.clear();
    m_manager->close();
    qCDebug(SocketIoLog) << "socket on" << nsp() << "closed";
}

Socket::HandlerId Socket::on(const QString &event, Handler handler)
{
    // An id is used up even when nothing is registered, on a closed socket or with an empty
    // handler; passing it to off() then finds nothing.
    const HandlerId id = m_nextHandlerId++;
    if (!m_closed && handler)
        m_handlers.emplace(id, Registration{event, std::move(handler)});
    return id;
}

void Socket::off(const QString &event)
{
    std::erase_if(m_handlers, [&](const auto &entry) { return entry.second.event == event; });
}

void Socket::off(HandlerId id)
{
    m_handlers.erase(id);
}

bool Socket::emitEvent(const QString &event, const QJsonArray &args)
{
    if (m_closed || !m_connected) {
        qCDebug(SocketIoLog) << "not connected, dropped the event" << event;
        return false;
    }
    return m_manager->send(codec::eventPacket(nsp(), event, args));
}

bool Socket::emitWithAck(const QString &event, const QJsonArray &args, QObject *context, Handler callback)
{
    if (m_closed || !m_connected) {
        qCDebug(SocketIoLog) << "not connected, dropped the event" << event;
        return false;
    }
    const std::uint64_t ackId = m_nextAckId++;
    if (!m_manager->send(codec::eventPacket(nsp(), event, args, ackId)))
        return false;
    // Stored only after a successful send, so a failed one uses up its id but leaves no pending
    // entry behind.
    m_acks.insert(ackId, PendingAck{context, std::move(callback)});
    return true;
}

void Socket::onOpened()
{
    // Also runs after each reconnection: the lost session was ended, so the namespace has to be
    // joined again.
    if (!m_connected)
        m_manager->send(controlPacket(PacketType::Connect, nsp()));
}

void Socket::onPacket(const Packet &packet)
{
    if (packet.nsp != nsp()) {
        qCWarning(SocketIoLog) << "dropped a packet for another namespace";
        return;
    }
    switch (packet.type) {
    case PacketType::Connect: {
        // A missing payload reads as an empty object and so as an empty sid, which the next test
        // refuses.
        const QString sid = packet.data.toObject().value(QLatin1String("sid")).toString();
        if (m_connected || sid.isEmpty()) {
            qCWarning(SocketIoLog) << "dropped an unexpected or id-less CONNECT packet";
            return;
        }
        // State is set before the signal so that a slot of connected() can already send events and
        // read id().
        m_connected = true;
        m_id = sid;
        qCDebug(SocketIoLog) << "joined namespace" << nsp();
        Q_EMIT connected();
        return;
    }
    case PacketType::ConnectError: {
        if (m_connected) {
            qCWarning(SocketIoLog) << "dropped a CONNECT_ERROR on a connected socket";
            return;
        }
        const QString message = packet.data.isObject()
                                    ? packet.data.toObject().value(QLatin1String("message")).toString()
                                    : packet.data.toString();
        qCInfo(SocketIoLog) << "namespace" << nsp() << "refused:" << message;
        // As the JS client: a refused namespace is not retried until open() is called again.
        m_manager->close();
        Q_EMIT connectError(message, packet.data);
        return;
    }
    case PacketType::Disconnect:
        if (!m_connected)
            return;
        endSession();
        m_manager->close();
        Q_EMIT disconnected(QStringLiteral("io server disconnect"));
        return;
    case PacketType::Event:
        dispatchEvent(packet);
        return;
    case PacketType::Ack:
        dispatchAck(packet);
        return;
    case PacketType::BinaryEvent:
    case PacketType::BinaryAck:
        return; // the codec never lets these through
    }
}

void Socket::dispatchEvent(const Packet &packet)
{
    if (!m_connected) {
        qCWarning(SocketIoLog) << "dropped an event before the namespace connected";
        return;
    }
    QJsonArray args = packet.data.toArray();
    // The codec guarantees a non-empty array that starts with a string. ["msg",1] gives the event
    // "msg" and leaves [1] as the arguments.
    const QString event = args.takeAt(0).toString();
    if (packet.ackId)
        qCDebug(SocketIoLog) << "the server asked for an acknowledgement of" << event << "; none is sent";
    // Handlers may add or remove handlers, or close the socket, while this runs.
    std::vector<HandlerId> ids;
    // Collects ids, not iterators, since a handler may erase entries. Each id is looked up again
    // before its turn: one removed meanwhile is skipped, and one added meanwhile waits for the
    // next event.
    for (const auto &[id, registration] : m_handlers) {
        if (registration.event == event)
            ids.push_back(id);
    }
    const QPointer<Socket> self(this);
    for (const HandlerId id : ids) {
        const auto it = m_handlers.find(id);
        if (it == m_handlers.end())
            continue;
        const Handler handler = it->second.handler; // a copy: the handler may call off()
        handler(args);
        // The handler may have deleted the socket, so `self` must be tested before the member
        // m_closed is read.
        if (!self || m_closed)
            return;
    }
}

void Socket::dispatchAck(const Packet &packet)
{
    if (!packet.ackId) {
        qCWarning(SocketIoLog) << "dropped an ACK without an id";
        return;
    }
    const auto it = m_acks.find(*packet.ackId);
    if (it == m_acks.end()) {
        qCWarning(SocketIoLog) << "dropped an ACK with an unknown id";
        return;
    }
    // Copied and erased before the call because the callback may change m_acks by sending or
    // closing. A repeated ACK then finds no entry.
    const PendingAck pending = it.value();
    m_acks.erase(it);
    if (pending.context && pending.callback)
        pending.callback(packet.data.toArray());
}

void Socket::onConnectionLost(const QString &reason)
{
    // A loss before the namespace was joined stays silent, so disconnected always follows a
    // connected.
    if (!m_connected)
        return;
    endSession();
    Q_EMIT disconnected(reason);
}

void Socket::onOpenFailed(const QString &reason)
{
    if (!m_connected)
        Q_EMIT connectError(reason, QJsonObject{{QStringLiteral("message"), reason}});
}

// Pending callbacks are dropped without being called. m_nextAckId is not reset, so ids of an ended
// session are not handed out again in the next one.
void Socket::endSession()
{
    m_connected = false;
    m_id.clear();
    // The server forgets the session's acknowledgements with it.
    m_acks.clear();
}

} // namespace socketio
