/*
 * Plays a scripted Bluetooth air to central clients over loopback WebSockets. A request arrives as
 * JSON text in onRequest(), which records it, checks it against the added devices and the
 * connected ids, and answers the asking socket alone. State changes go out separately as events
 * that sendEvent() broadcasts to every socket; those a request causes are sent before its reply.
 * Adapter state, scan flag and connected ids are shared by all sockets. A device has to be added
 * before a central can connect to it, and start() has to succeed before url() names a usable port.
 */
#include "fake_ble_air.h"

#include <QJsonDocument>
#include <QTimer>

FakeBleAir::~FakeBleAir()
{
    for (QWebSocket *socket : std::as_const(m_sockets))
        socket->abort();
}

bool FakeBleAir::start()
{
    m_server = std::make_unique<QWebSocketServer>(QStringLiteral("fake-ble-air"), QWebSocketServer::NonSecureMode);
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        return false;
    connect(m_server.get(), &QWebSocketServer::newConnection, this, [this] {
        // One newConnection signal may stand for several waiting sockets, so the queue is drained.
        while (QWebSocket *socket = m_server->nextPendingConnection()) {
            // The server would otherwise own the socket. A closed socket only leaves m_sockets;
            // the object itself lives until this parent is destroyed.
            socket->setParent(this);
            m_sockets.append(socket);
            connect(socket, &QWebSocket::textMessageReceived, this,
                    [this, socket](const QString &text) { onRequest(socket, text); });
            connect(socket, &QWebSocket::disconnected, this, [this, socket] { m_sockets.removeAll(socket); });
            // The newcomer alone is told the current adapter state, without having to ask;
            // centrals already connected got it earlier.
            socket->sendTextMessage(
                QString::fromUtf8(QJsonDocument(QJsonObject{{"event", "adapterState"}, {"state", m_adapterState}})
                                      .toJson(QJsonDocument::Compact)));
        }
    });
    return true;
}

QString FakeBleAir::url() const
{
    return QStringLiteral("ws://127.0.0.1:%1/__sim/ble-air").arg(m_server ? m_server->serverPort() : 0);
}

void FakeBleAir::addDevice(const Device &device)
{
    m_devices.append(device);
}

void FakeBleAir::setAdapterState(const QString &state)
{
    m_adapterState = state;
    // Leaving "on" ends the scan without a "scanStopped" event. Connected ids are kept, so links
    // go down only through dropLink() or a disconnect request.
    if (state != QLatin1String("on"))
        m_scanning = false;
    sendEvent({{"event", "adapterState"}, {"state", state}});
}

void FakeBleAir::sendScanResults(const QList<std::pair<QString, QString>> &results)
{
    // Results go out whether or not a scan is running, so a test can also send late ones. The
    // signal strength is the same for each result.
    QJsonArray list;
    for (const auto &[id, name] : results)
        list.append(QJsonObject{{"deviceId", id}, {"name", name}, {"rssi", -60}});
    sendEvent({{"event", "scanResults"}, {"results", list}});
}

void FakeBleAir::sendValue(const QString &deviceId, const QString &service, const QString &characteristic,
                           const QList<quint8> &value)
{
    sendEvent({{"event", "value"},
               {"deviceId", deviceId},
               {"service", service},
               {"characteristic", characteristic},
               {"value", bytes(value)}});
}

void FakeBleAir::dropLink(const QString &deviceId)
{
    // The id goes before the event is sent, so isConnected() is already false when a central
    // reacts. A repeated connect adds the id twice, hence removeAll().
    m_connected.removeAll(deviceId);
    sendEvent({{"event", "connectionState"}, {"deviceId", deviceId}, {"state", "disconnected"}});
}

QList<QJsonObject> FakeBleAir::requests(const QString &op) const
{
    QList<QJsonObject> found;
    for (const QJsonObject &r : m_requests) {
        if (r.value("op").toString() == op)
            found.append(r);
    }
    return found;
}

QJsonArray FakeBleAir::bytes(const QList<quint8> &value)
{
    QJsonArray array;
    for (const quint8 b : value)
        array.append(b);
    return array;
}

QString FakeBleAir::sigUuid(quint16 shortUuid)
{
    // Pads to four lowercase hex digits: 0x180f gives "0000180f-0000-1000-8000-00805f9b34fb", and
    // 0x2a starts with "0000002a". The lookups compare text exactly, so digit case matters.
    return QStringLiteral("0000%1-0000-1000-8000-00805f9b34fb").arg(shortUuid, 4, 16, QLatin1Char('0'));
}

void FakeBleAir::sendEvent(const QJsonObject &event)
{
    const QString text = QString::fromUtf8(QJsonDocument(event).toJson(QJsonDocument::Compact));
    for (QWebSocket *socket : std::as_const(m_sockets))
        socket->sendTextMessage(text);
}

// The returned pointer points into m_devices and holds only until the next addDevice(). Null when
// any of the three parts does not match.
const FakeBleAir::Characteristic *FakeBleAir::find(const QString &deviceId, const QString &service,
                                                   const QString &characteristic) const
{
    for (const Device &d : m_devices) {
        if (d.id != deviceId)
            continue;
        for (const Service &s : d.services) {
            if (s.uuid != service)
                continue;
            for (const Characteristic &c : s.characteristics) {
                if (c.uuid == characteristic)
                    return &c;
            }
        }
    }
    return nullptr;
}

void FakeBleAir::onRequest(QWebSocket *socket, const QString &text)
{
    const QJsonObject request = QJsonDocument::fromJson(text.toUtf8()).object();
    m_requests.append(request);
    const QString op = request.value("op").toString();
    const QString id = request.value("deviceId").toString();
    // Captures the socket by value, so a copy can outlive this call in a timer. refuse() below
    // captures by reference and may only be used before onRequest() returns.
    const auto send = [socket](const QJsonObject &message) {
        socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    };
    // The request's id is echoed in success and failure alike, which lets the central pair replies
    // with requests.
    QJsonObject reply{{"id", request.value("id")}, {"ok", true}};
    const auto refuse = [&](const QString &error) {
        send({{"id", request.value("id")}, {"ok", false}, {"error", error}});
    };
    const Device *device = nullptr;
    for (const Device &d : m_devices) {
        if (d.id == id)
            device = &d;
    }
    if (op == "adapterState") {
        reply.insert("state", m_adapterState);
    } else if (op == "startScan") {
        if (m_adapterState != QLatin1String("on"))
            return refuse("adapter is " + m_adapterState);
        m_scanning = true;
    } else if (op == "stopScan") {
        // Stopping when no scan runs still succeeds, but sends no event.
        if (m_scanning)
            sendEvent({{"event", "scanStopped"}});
        m_scanning = false;
    } else if (op == "connect") {
        if (!device)
            return refuse("unknown device " + id);
        if (!device->connectable) {
            // The refusal comes 50 ms later, and the early return keeps the ok reply from going
            // out as well. With the socket as context, the timer does nothing once the socket is
            // destroyed.
            QTimer::singleShot(50, socket, [send, request] {
                send({{"id", request.value("id")}, {"ok", false}, {"error", "timeout"}});
            });
            return;
        }
        m_connected.append(id);
        sendEvent({{"event", "connectionState"}, {"deviceId", id}, {"state", "connected"}});
    } else if (op == "isConnected") {
        // Answered ahead of the connection check below, so an unconnected id gets false rather
        // than an error.
        reply.insert("connected", m_connected.contains(id));
    } else if (!m_connected.contains(id) && op != "clearGattCache") {
        // From here on the id is connected, and only known devices get connected, so `device` is
        // not null in the branches below. "clearGattCache" is let through without a link and
        // simply gets the ok reply.
        return refuse("not connected: " + id);
    } else if (op == "discoverServices") {
        QJsonArray services;
        for (const Service &s : device->services) {
            QJsonArray characteristics;
            for (const Characteristic &c : s.characteristics)
                characteristics.append(
                    QJsonObject{{"uuid", c.uuid},
                                {"properties", QJsonObject{{"read", c.read},
                                                           {"write", c.write},
                                                           {"writeWithoutResponse", c.writeWithoutResponse},
                                                           {"notify", c.notify},
                                                           {"indicate", false}}}});
            services.append(QJsonObject{{"uuid", s.uuid}, {"characteristics", characteristics}});
        }
        reply.insert("services", services);
    } else if (op == "read" || op == "setNotify" || op == "write") {
        const Characteristic *c = find(id, request.value("service").toString(),
                                       request.value("characteristic").toString());
        if (!c)
            return refuse("unknown characteristic");
        // "write" and "setNotify" only need the characteristic to exist: no property flag is
        // checked and a written value is not stored. Tests find what was sent in requests().
        if (op == "read")
            reply.insert("value", bytes(c->value));
    } else if (op == "disconnect") {
        // The link counts as gone even when the event is withheld, so isConnected() and later
        // requests reflect the drop the central was not told about.
        m_connected.removeAll(id);
        if (m_reportDisconnect)
            sendEvent({{"event", "connectionState"}, {"deviceId", id}, {"state", "disconnected"}});
    }
    send(reply);
}
