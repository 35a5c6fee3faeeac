#pragma once

#include "socketio/packet.h"

#include <QJsonArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace socketio::codec {

/// Largest acknowledgement id accepted from the server: the largest integer a JSON number
/// (and so the JavaScript server) represents exactly.
inline constexpr std::uint64_t kMaxAckId = (std::uint64_t(1) << 53) - 1;

/// Splits an Engine.IO text frame into type and data; nullopt (with the reason in `error`)
/// for an empty frame or an unknown type.
std::optional<EnginePacket> decodeEngine(QStringView frame, QString *error = nullptr);

/// Builds an Engine.IO text frame.
QString encodeEngine(EngineType type, const QString &data = {});

/// Reads the JSON of an open packet; nullopt unless it holds a session id and positive ping
/// interval and time-out.
std::optional<OpenInfo> decodeOpen(QStringView data, QString *error = nullptr);

/// Parses the payload of an Engine.IO message packet as a socket.io packet. Rejects
/// (nullopt, reason in `error`) unknown and binary types, bad or oversized ack ids, bad JSON and
/// payloads that do not fit the type (an event must be an array starting with its name).
std::optional<Packet> decodePacket(QStringView payload, QString *error = nullptr);

/// Writes a socket.io packet: type, "<nsp>," unless the namespace is "/", ack id, JSON data.
QString encodePacket(const Packet &packet);

/// The packet of an event: data is [event, args...], with an ack id when one is wanted.
Packet eventPacket(const QString &nsp, const QString &event, const QJsonArray &args,
                   std::optional<std::uint64_t> ackId = std::nullopt);

/// Parses any JSON text (object, array or scalar); nullopt when it is not exactly one value.
std::optional<QJsonValue> parseJsonValue(QStringView text);

/// Compact JSON text of any value (object, array or scalar).
QString toJsonText(const QJsonValue &value);

} // namespace socketio::codec
