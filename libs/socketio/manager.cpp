/*
 * Runs an Engine.IO connection over one WebSocket at a time and carries Socket.IO packets on it.
 * startAttempt() moves the state from Closed to Opening, and the server's open packet moves it to
 * Open. Failures go through failOpen() or loseConnection(), which return to Closed, signal the
 * reason and, if enabled, schedule a retry with a growing delay. close() ends the cycle until
 * open() is called again.
 */
#include "socketio/manager.h"

#include "socketio/logging.h"
#include "socketio/packet_codec.h"

#include <QNetworkRequest>
#include <QUrlQuery>
#include <QWebSocket>

namespace socketio {
namespace {
// How long a closing WebSocket may wait for the server's close frame before it is dropped.
constexpr auto kCloseGrace = std::chrono::milliseconds(1000);
} // namespace

Manager::Manager(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_backoff(m_options.reconnectBase, m_options.reconnectMax, m_options.randomisationFactor, m_options.random)
{
    // Each timer covers one phase: the connect timer limits Opening, the heartbeat timer watches
    // Open, and the reconnect timer waits out the delay while Closed.
    m_connectTimer.setSingleShot(true);
    m_heartbeatTimer.setSingleShot(true);
    m_reconnectTimer.setSingleShot(true);
    QObject::connect(&m_connectTimer, &QTimer::timeout, this, [this] { failOpen(QStringLiteral("timeout")); });
    QObject::connect(&m_heartbeatTimer, &QTimer::timeout, this,
                     [this] { loseConnection(QStringLiteral("ping timeout")); });
    QObject::connect(&m_reconnectTimer, &QTimer::timeout, this, [this] {
        if (m_skipReconnect || m_state != State::Closed)
            return;
        // A slot may delete the manager, close it or open it, so everything is checked again after
        // the signal.
        const QPointer<Manager> self(this);
        Q_EMIT reconnectAttempt(m_backoff.attempts());
        if (self && !m_skipReconnect && m_state == State::Closed)
            startAttempt();
    });
}

Manager::~Manager()
{
    dropSocket();
}

// Takes only scheme, host and port from the base URL; the path comes from the options and gets a
// slash at both ends, so "socket.io" becomes "/socket.io/".
QUrl Manager::endpoint() const
{
    QUrl url;
    const QString scheme = m_options.baseUrl.scheme().toLower();
    url.setScheme(scheme == u"https" || scheme == u"wss" ? QStringLiteral("wss") : QStringLiteral("ws"));
    url.setHost(m_options.baseUrl.host());
    // port() is -1 when the base URL names none, which leaves the port unset so that the scheme's
    // default applies.
    url.setPort(m_options.baseUrl.port());
    QString path = m_options.path;
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    if (!path.endsWith(u'/'))
        path.append(u'/');
    url.setPath(path);
    QUrlQuery query;
    // EIO=4 selects the protocol revision in which the server sends the pings, and the websocket
    // transport skips HTTP long polling.
    query.addQueryItem(QStringLiteral("EIO"), QStringLiteral("4"));
    query.addQueryItem(QStringLiteral("transport"), QStringLiteral("websocket"));
    url.setQuery(query);
    return url;
}

void Manager::open()
{
    // While a retry is pending, open() leaves the work to the reconnect timer and does not shorten
    // the delay.
    if (m_state != State::Closed || m_reconnecting)
        return;
    m_skipReconnect = false;
    startAttempt();
}

// Emits neither openFailed nor connectionLost: the socket's handlers are cut before it closes. The
// flag also stops a retry when a slot calls close() from one of those signals.
void Manager::close()
{
    m_skipReconnect = true;
    m_reconnecting = false;
    m_reconnectTimer.stop();
    if (m_state != State::Closed)
        qCDebug(SocketIoLog) << "closing connection to" << endpoint().toDisplayString();
    m_state = State::Closed;
    dropSocket();
}

void Manager::reconnect()
{
    if (m_reconnecting || m_skipReconnect || m_state != State::Closed)
        return;
    // Stays set through the delay and the attempt that follows, until that attempt opens or fails.
    m_reconnecting = true;
    const std::chrono::milliseconds delay = m_backoff.next();
    qCDebug(SocketIoLog) << "reconnection attempt" << m_backoff.attempts() << "in" << delay.count() << "ms";
    m_reconnectTimer.start(delay);
}

// Returns false unless the connection is open; nothing is queued for later, so the caller must
// keep the packet if it still matters.
bool Manager::send(const Packet &packet)
{
    if (m_state != State::Open)
        return false;
    sendFrame(codec::encodeEngine(EngineType::Message, codec::encodePacket(packet)));
    return true;
}

void Manager::startAttempt()
{
    dropSocket();
    m_state = State::Opening;
    auto *ws = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    m_ws = ws;
    // The handlers capture the socket they belong to, so a late event from a replaced socket can
    // be told from one of the current socket.
    QObject::connect(ws, &QWebSocket::textMessageReceived, this,
                     [this, ws](const QString &frame) { onTextFrame(ws, frame); });
    QObject::connect(ws, &QWebSocket::binaryMessageReceived, this, [](const QByteArray &frame) {
        qCWarning(SocketIoLog) << "dropped a binary frame of" << frame.size()
                               << "bytes: binary payloads are not supported";
    });
    QObject::connect(ws, &QWebSocket::disconnected, this,
                     [this, ws] { onSocketGone(ws, QStringLiteral("transport close")); });
    QObject::connect(ws, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                     [this, ws](QAbstractSocket::SocketError error) {
                         qCDebug(SocketIoLog) << "WebSocket error" << error;
                         onSocketGone(ws, QStringLiteral("transport error"));
                     });

    const QUrl url = endpoint();
    QNetworkRequest request(url);
    for (const auto &[name, value] : m_options.extraHeaders)
        request.setRawHeader(name, value);
    qCDebug(SocketIoLog) << "connecting to" << url.toDisplayString() << "with headers" << [this] {
        QList<QByteArray> names;
        for (const auto &header : m_options.extraHeaders)
            names.append(header.first);
        return names;
    }();
    // The limit runs until the Engine.IO open packet arrives, so a server that accepts the
    // WebSocket and then stays silent also times out.
    m_connectTimer.start(m_options.connectTimeout);
    ws->open(request);
}

void Manager::dropSocket()
{
    m_connectTimer.stop();
    m_heartbeatTimer.stop();
    if (!m_ws)
        return;
    QWebSocket *ws = m_ws;
    // Forgetting the socket and cutting its handlers first keeps whatever it emits while closing
    // from being taken for a lost connection.
    m_ws = nullptr;
    ws->disconnect(this);
    // A socket that is not connected has no close handshake to make, so it is dropped at once.
    if (ws->state() != QAbstractSocket::ConnectedState) {
        ws->abort();
        ws->deleteLater();
        return;
    }
    // Let what was just written (a namespace disconnect) and the close frame go out first.
    ws->flush();
    ws->close();
    QObject::connect(ws, &QWebSocket::disconnected, ws, &QObject::deleteLater);
    // Deletes the socket if the server never answers the close. The socket is the timer's context,
    // so the call is cancelled if it is deleted earlier.
    QTimer::singleShot(kCloseGrace, ws, &QObject::deleteLater);
}

void Manager::onTextFrame(QWebSocket *ws, const QString &frame)
{
    if (ws != m_ws)
        return;
    QString error;
    const std::optional<EnginePacket> packet = codec::decodeEngine(frame, &error);
    if (!packet) {
        qCWarning(SocketIoLog) << "dropped a frame of" << frame.size() << "characters:" << error;
        return;
    }
    switch (packet->type) {
    case EngineType::Open: {
        if (m_state != State::Opening) {
            qCWarning(SocketIoLog) << "dropped an open packet on an open connection";
            return;
        }
        const std::optional<OpenInfo> info = codec::decodeOpen(packet->data, &error);
        if (!info) {
            qCWarning(SocketIoLog) << "bad open packet:" << error;
            failOpen(QStringLiteral("bad open packet"));
            return;
        }
        m_connectTimer.stop();
        m_state = State::Open;
        // The state is complete before opened() is emitted, so a slot can send at once; nothing is
        // touched after the signal, since a slot may also close the manager.
        m_reconnecting = false;
        m_backoff.reset();
        // The server should ping once per interval, so a longer silence than interval plus
        // time-out means a dead connection: 25000 ms and 20000 ms give 45000 ms. Each ping
        // restarts the window; messages do not.
        m_heartbeatWindow = info->pingInterval + info->pingTimeout;
        m_heartbeatTimer.start(m_heartbeatWindow);
        qCDebug(SocketIoLog) << "connected, ping interval" << info->pingInterval.count() << "ms, time-out"
                             << info->pingTimeout.count() << "ms";
        Q_EMIT opened();
        return;
    }
    case EngineType::Ping:
        if (m_state != State::Open)
            return;
        m_heartbeatTimer.start(m_heartbeatWindow);
        sendFrame(codec::encodeEngine(EngineType::Pong));
        return;
    case EngineType::Close:
        // The state decides which signal listeners get: connectionLost after a completed open,
        // openFailed before it.
        if (m_state == State::Open)
            loseConnection(QStringLiteral("transport close"));
        else
            failOpen(QStringLiteral("transport close"));
        return;
    case EngineType::Message: {
        if (m_state != State::Open) {
            qCWarning(SocketIoLog) << "dropped a message before the open packet";
            return;
        }
        const std::optional<Packet> decoded = codec::decodePacket(packet->data, &error);
        // An undecodable packet is dropped alone; the connection stays open.
        if (!decoded) {
            qCWarning(SocketIoLog) << "dropped a packet of" << packet->data.size() << "characters:" << error;
            return;
        }
        Q_EMIT packetReceived(*decoded);
        return;
    }
    case EngineType::Pong:
    case EngineType::Upgrade:
    case EngineType::Noop:
        return;
    }
}

// One failure can raise both error and disconnected. The first clears m_ws, so the second is
// ignored and the loss is reported once.
void Manager::onSocketGone(QWebSocket *ws, const QString &reason)
{
    if (ws != m_ws)
        return;
    if (m_state == State::Open)
        loseConnection(reason);
    else if (m_state == State::Opening)
        failOpen(reason);
}

void Manager::failOpen(const QString &reason)
{
    if (m_state != State::Opening)
        return;
    qCDebug(SocketIoLog) << "connection attempt failed:" << reason;
    m_state = State::Closed;
    // Cleared so that reconnect() below passes its own guard. The backoff is not reset here, so
    // repeated failures wait longer: without randomisation, a 1000 ms base gives 1000, 2000, then
    // 4000 ms, up to the maximum.
    m_reconnecting = false;
    dropSocket();
    const QPointer<Manager> self(this);
    Q_EMIT openFailed(reason);
    if (self && m_options.reconnection)
        reconnect();
}

void Manager::loseConnection(const QString &reason)
{
    if (m_state != State::Open)
        return;
    qCDebug(SocketIoLog) << "connection lost:" << reason;
    m_state = State::Closed;
    dropSocket();
    m_backoff.reset();
    const QPointer<Manager> self(this);
    Q_EMIT connectionLost(reason);
    // The slot may have deleted the manager, hence the guard. If it called open() or close()
    // instead, reconnect() sees the new state or flag and does nothing.
    if (self && m_options.reconnection)
        reconnect();
}

void Manager::sendFrame(const QString &frame)
{
    if (m_ws)
        m_ws->sendTextMessage(frame);
}

} // namespace socketio
