#pragma once

#include <QJsonValue>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

namespace socketio {

/// Engine.IO 4 packet types: the first character of every text frame.
enum class EngineType { Open = 0, Close = 1, Ping = 2, Pong = 3, Message = 4, Upgrade = 5, Noop = 6 };

/// One Engine.IO packet: its type and the text after the type character.
struct EnginePacket
{
    EngineType type = EngineType::Noop;
    QString data;
};

/// What the server's open packet tells the client about the session.
struct OpenInfo
{
    QString sid;
    std::chrono::milliseconds pingInterval{0};
    std::chrono::milliseconds pingTimeout{0};
};

/// socket.io 5 packet types, carried inside Engine.IO message packets.
enum class PacketType {
    Connect = 0,
    Disconnect = 1,
    Event = 2,
    Ack = 3,
    ConnectError = 4,
    BinaryEvent = 5,
    BinaryAck = 6
};

/// One socket.io packet; `data` is undefined when the packet carries no payload.
struct Packet
{
    PacketType type = PacketType::Event;
    QString nsp = QStringLiteral("/");
    std::optional<std::uint64_t> ackId;
    QJsonValue data = QJsonValue(QJsonValue::Undefined);
};

/// A packet without payload (CONNECT without auth data, DISCONNECT). Spelled out because
/// `Packet{type, nsp, {}, {}}` would carry a JSON null.
inline Packet controlPacket(PacketType type, const QString &nsp)
{
    Packet packet;
    packet.type = type;
    packet.nsp = nsp;
    return packet;
}

} // namespace socketio
