/*
 * Translates between wire text and the structs of packet.h in two layers: the engine functions
 * handle the leading type digit of a frame, the packet functions the socket.io text that follows
 * it in a message frame. Decoding yields either a complete value or nullopt, with the reason
 * stored when the caller passed a string for it. JSON passes through parseJsonValue and
 * toJsonText, which also cope with bare scalars. No state is kept between calls, so the order of
 * calls does not matter.
 */
#include "socketio/packet_codec.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace socketio::codec {
namespace {

// Longest ping interval or time-out taken from a server (one day); larger values are a garbled
// open packet, not a policy.
constexpr double kMaxPingMs = 24.0 * 3600 * 1000;

// T has to be named at each call because nothing in the arguments lets the compiler deduce it. A
// null `error` is normal: it is the decoders' default.
template <typename T>
std::optional<T> fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

// Accepts ASCII digits alone. QChar::isDigit() also takes digits of other scripts, for which
// subtracting '0' in decodePacket would give a wrong id.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Undefined means that no payload was present, which differs from a JSON null: a Disconnect
// carrying null is refused.
bool payloadFits(PacketType type, const QJsonValue &data)
{
    switch (type) {
    case PacketType::Connect:
        return data.isUndefined() || data.isObject();
    case PacketType::Disconnect:
        return data.isUndefined();
    case PacketType::ConnectError:
        return data.isObject() || data.isString();
    case PacketType::Event: {
        // toArray() gives an empty array for any other kind of value, and first() must not be
        // called on an empty one, so the order of the tests below matters.
        const QJsonArray array = data.toArray();
        return data.isArray() && !array.isEmpty() && array.first().isString();
    }
    case PacketType::Ack:
        return data.isArray();
    case PacketType::BinaryEvent:
    case PacketType::BinaryAck:
        break;
    }
    return false;
}

} // namespace

std::optional<EnginePacket> decodeEngine(QStringView frame, QString *error)
{
    if (frame.isEmpty())
        return fail<EnginePacket>(error, QStringLiteral("empty frame"));
    const QChar c = frame.front();
    // The range has to be checked before the cast, since 0 to 6 are the values that have an
    // enumerator. For example, "42[]" becomes a Message with the data "2[]".
    if (c < u'0' || c > u'6')
        return fail<EnginePacket>(error, QStringLiteral("unknown engine packet type"));
    return EnginePacket{EngineType(c.unicode() - u'0'), frame.mid(1).toString()};
}

QString encodeEngine(EngineType type, const QString &data)
{
    return QString::number(int(type)) + data;
}

std::optional<OpenInfo> decodeOpen(QStringView data, QString *error)
{
    const std::optional<QJsonValue> json = parseJsonValue(data);
    if (!json || !json->isObject())
        return fail<OpenInfo>(error, QStringLiteral("open packet is not a JSON object"));
    const QJsonObject object = json->toObject();
    const QJsonValue sid = object.value(QLatin1String("sid"));
    const QJsonValue interval = object.value(QLatin1String("pingInterval"));
    const QJsonValue timeout = object.value(QLatin1String("pingTimeout"));
    if (!sid.isString() || sid.toString().isEmpty())
        return fail<OpenInfo>(error, QStringLiteral("open packet without sid"));
    // Bounding the value first keeps the later cast to qint64 defined, and the minimum of 1 means
    // that dropping the fraction never leaves 0 ms: 1.9 becomes 1.
    const auto validMs = [](const QJsonValue &v) {
        return v.isDouble() && v.toDouble() >= 1 && v.toDouble() <= kMaxPingMs;
    };
    if (!validMs(interval) || !validMs(timeout))
        return fail<OpenInfo>(error, QStringLiteral("open packet with bad ping settings"));
    return OpenInfo{sid.toString(), std::chrono::milliseconds(qint64(interval.toDouble())),
                    std::chrono::milliseconds(qint64(timeout.toDouble()))};
}

std::optional<Packet> decodePacket(QStringView payload, QString *error)
{
    if (payload.isEmpty())
        return fail<Packet>(error, QStringLiteral("empty packet"));
    const QChar c = payload.front();
    if (c < u'0' || c > u'6')
        return fail<Packet>(error, QStringLiteral("unknown packet type"));
    Packet packet;
    packet.type = PacketType(c.unicode() - u'0');
    if (packet.type == PacketType::BinaryEvent || packet.type == PacketType::BinaryAck)
        return fail<Packet>(error, QStringLiteral("binary packets are not supported"));

    qsizetype i = 1;
    // In `2/user,12["a"]` the comma is at 6, so the namespace is "/user" and reading goes on at 7.
    // Without a comma the rest of the text is the namespace, and neither id nor data follows.
    if (i < payload.size() && payload[i] == u'/') {
        const qsizetype comma = payload.indexOf(u',', i);
        const qsizetype end = comma < 0 ? payload.size() : comma;
        packet.nsp = payload.sliced(i, end - i).toString();
        i = comma < 0 ? end : comma + 1;
    }

    const qsizetype idStart = i;
    // Digits here are always read as an ack id, never as a JSON number: "25" is an event with id 5
    // and no data, which payloadFits then refuses.
    while (i < payload.size() && isDigit(payload[i]))
        ++i;
    if (i > idStart) {
        std::uint64_t id = 0;
        for (qsizetype k = idStart; k < i; ++k) {
            id = id * 10 + std::uint64_t(payload[k].unicode() - u'0');
            // Checking after each digit keeps id below 2^53 before the next multiplication, so a
            // long run of digits cannot wrap around 64 bits.
            if (id > kMaxAckId)
                return fail<Packet>(error, QStringLiteral("ack id out of range"));
        }
        packet.ackId = id;
    }

    if (i < payload.size()) {
        const std::optional<QJsonValue> data = parseJsonValue(payload.sliced(i));
        if (!data)
            return fail<Packet>(error, QStringLiteral("invalid JSON payload"));
        packet.data = *data;
    }
    if (!payloadFits(packet.type, packet.data))
        return fail<Packet>(error, QStringLiteral("payload does not fit the packet type"));
    return packet;
}

QString encodePacket(const Packet &packet)
{
    // An empty namespace is written like "/", that is, left out. Nothing is validated here; an
    // event on "/user" with id 12 and data ["a"] gives `2/user,12["a"]`.
    QString out = QString::number(int(packet.type));
    if (!packet.nsp.isEmpty() && packet.nsp != u"/")
        out += packet.nsp + u',';
    if (packet.ackId)
        out += QString::number(*packet.ackId);
    if (!packet.data.isUndefined())
        out += toJsonText(packet.data);
    return out;
}

Packet eventPacket(const QString &nsp, const QString &event, const QJsonArray &args, std::optional<std::uint64_t> ackId)
{
    QJsonArray data{event};
    // Appending one by one keeps the arguments level with the name: "a" with [1,[2]] gives
    // ["a",1,[2]].
    for (const QJsonValue &arg : args)
        data.append(arg);
    return Packet{PacketType::Event, nsp, ackId, data};
}

std::optional<QJsonValue> parseJsonValue(QStringView text)
{
    // QJsonDocument takes only an object or an array at the top, so wrap the text in one and
    // insist that exactly one value came out.
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson((u'[' + text.toString() + u']').toUtf8(), &parseError);
    // The size test catches text that becomes valid only through the wrapping: "1,2" yields two
    // elements and empty text none.
    if (parseError.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().first();
}

QString toJsonText(const QJsonValue &value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    // A scalar is written inside an array and the two brackets are cut off again: true becomes
    // [true], then true.
    const QString wrapped = QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
    return wrapped.mid(1, wrapped.size() - 2);
}

} // namespace socketio::codec
