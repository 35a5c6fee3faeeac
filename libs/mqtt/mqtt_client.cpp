/*
 * Runs a libmosquitto session on the Qt event loop. An attempt passes through a zero timer, a name
 * lookup if needed and an asynchronous connect; from then on socket notifiers and a periodic timer
 * drive the library. Its callbacks only record what happened in m_events. afterLibraryCall then
 * turns these records into state changes and signals, outside the library, so a slot may close the
 * session or delete the client. closeSession is the one way back to Disconnected, and it emits
 * nothing itself.
 */
#include "mqtt/mqtt_client.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QPointer>
#include <QSocketNotifier>

#include <mosquitto.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <sys/ioctl.h>

namespace mqtt {

Q_LOGGING_CATEGORY(MqttLog, "mqtt")

namespace {

/// Packets read in one burst at most, so a flood cannot starve the event loop.
constexpr int kMaxPacketsPerBurst = 1000;

// The library must be set up before its other functions are used; the once flag does this a single
// time however many clients are built, even from several threads.
void initLibraryOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

// A failing ioctl counts as nothing waiting. That merely ends the read burst in onReadable; data
// still in the socket triggers the read notifier again.
int bytesWaiting(int fd)
{
    int count = 0;
    return ::ioctl(fd, FIONREAD, &count) == 0 ? count : 0;
}

// MOSQ_ERR_ERRNO says only that the cause is in errno, so the caller has to pass the value it
// saved right after the failing call. Other codes have a text of their own.
QString describe(int rc, int savedErrno)
{
    if (rc == MOSQ_ERR_ERRNO && savedErrno != 0)
        return QString::fromLocal8Bit(std::strerror(savedErrno));
    return QString::fromUtf8(mosquitto_strerror(rc));
}

MqttClient::Error errorOf(int rc)
{
    switch (rc) {
    case MOSQ_ERR_SUCCESS:
        return MqttClient::Error::None;
    case MOSQ_ERR_NO_CONN:
    case MOSQ_ERR_CONN_REFUSED:
    case MOSQ_ERR_CONN_LOST:
    case MOSQ_ERR_PROTOCOL:
    case MOSQ_ERR_KEEPALIVE:
        return MqttClient::Error::NotConnected;
    case MOSQ_ERR_INVAL:
    case MOSQ_ERR_PAYLOAD_SIZE:
    case MOSQ_ERR_MALFORMED_UTF8:
    case MOSQ_ERR_QOS_NOT_SUPPORTED:
        return MqttClient::Error::InvalidArgument;
    default:
        return MqttClient::Error::SocketError;
    }
}

} // namespace

MqttClient::MqttClient(QObject *parent)
    : QObject(parent)
{
    initLibraryOnce();
    m_miscTimer.setInterval(kMiscInterval);
    connect(&m_miscTimer, &QTimer::timeout, this, &MqttClient::onMiscTimer);
    m_reconnectTimer.setSingleShot(true);
    m_reconnectTimer.setInterval(kReconnectDelay);
    connect(&m_reconnectTimer, &QTimer::timeout, this, [this] {
        if (m_autoReconnect && m_state == State::Disconnected)
            startAttempt(false);
    });
    m_startTimer.setSingleShot(true);
    m_startTimer.setInterval(0);
    connect(&m_startTimer, &QTimer::timeout, this, &MqttClient::beginAttempt);
    // Covers the whole attempt: it starts in startAttempt, before the name lookup, and stops when
    // the broker accepts the connection or the session is closed.
    m_connectTimer.setSingleShot(true);
    m_connectTimer.setInterval(kConnectTimeout);
    connect(&m_connectTimer, &QTimer::timeout, this, [this] {
        if (m_state == State::Connecting)
            failAttempt(Error::SocketError, QStringLiteral("connection attempt timed out"));
    });
}

MqttClient::~MqttClient()
{
    if (m_hostLookupId >= 0)
        QHostInfo::abortHostLookup(m_hostLookupId);
    // The notifiers go first, because mosquitto_destroy closes the socket they watch.
    m_readNotifier.reset();
    m_writeNotifier.reset();
    if (m_mosq)
        mosquitto_destroy(m_mosq);
}

// Turning this on starts nothing by itself; it takes effect at the next drop or failed automatic
// attempt.
void MqttClient::setAutoReconnect(bool on)
{
    if (on == m_autoReconnect)
        return;
    m_autoReconnect = on;
    if (!on) {
        m_reconnectTimer.stop();
        // An automatic attempt nobody waits for: drop it quietly.
        if (m_state == State::Connecting && !m_attemptRequested)
            closeSession();
    }
    Q_EMIT autoReconnectChanged(on);
}

void MqttClient::connectToBroker()
{
    if (m_state != State::Disconnected)
        return;
    m_reconnectTimer.stop();
    startAttempt(true);
}

// The flag decides how the attempt reports its end: a requested one emits connectFinished, while
// an automatic one that fails only arms the reconnect timer.
void MqttClient::startAttempt(bool requested)
{
    m_state = State::Connecting;
    m_attemptRequested = requested;
    m_connectTimer.start();
    // The attempt begins at the next turn of the event loop, so even a failure the system reports
    // at once (a refused loopback port) ends it asynchronously, never inside connectToBroker().
    m_startTimer.start();
}

void MqttClient::beginAttempt()
{
    const QHostAddress literal(m_settings.host);
    if (!literal.isNull()) {
        connectSocket(literal.toString());
        return;
    }
    // Resolve the name off the event loop; libmosquitto would block in getaddrinfo.
    m_hostLookupId = QHostInfo::lookupHost(m_settings.host, this, &MqttClient::onHostResolved);
}

void MqttClient::onHostResolved(const QHostInfo &info)
{
    // Each lookup has its own id, so an answer that does not belong to the current one is dropped.
    if (info.lookupId() != m_hostLookupId)
        return;
    m_hostLookupId = -1;
    if (m_state != State::Connecting)
        return;
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
        failAttempt(Error::SocketError,
                    QStringLiteral("host %1 not found: %2").arg(m_settings.host, info.errorString()));
        return;
    }
    // IPv4 is preferred: if an IPv6 entry comes first and an IPv4 entry second, the second is
    // taken. Without any IPv4 entry the first address stays.
    QHostAddress chosen = info.addresses().constFirst();
    for (const QHostAddress &address : info.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol) {
            chosen = address;
            break;
        }
    }
    connectSocket(chosen.toString());
}

void MqttClient::connectSocket(const QString &address)
{
    if (m_mosq)
        mosquitto_destroy(m_mosq);
    // Records left from an earlier session must not be taken for events of the new one.
    m_events = {};
    // `this` is handed over as user data, which the static callbacks cast back to reach m_events.
    // Options, callbacks and the will are set before the connect; the will in particular is part
    // of the CONNECT packet.
    m_mosq = mosquitto_new(m_settings.clientId.toUtf8().constData(), m_settings.cleanStart, this);
    if (!m_mosq) {
        failAttempt(Error::InvalidArgument, QStringLiteral("the client could not be created"));
        return;
    }
    mosquitto_int_option(m_mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    // Nagle would hold a command back until the TCP acknowledgement of the previous one.
    mosquitto_int_option(m_mosq, MOSQ_OPT_TCP_NODELAY, 1);
    mosquitto_connect_callback_set(m_mosq, &MqttClient::onConnectCallback);
    mosquitto_disconnect_callback_set(m_mosq, &MqttClient::onDisconnectCallback);
    mosquitto_message_callback_set(m_mosq, &MqttClient::onMessageCallback);
    mosquitto_subscribe_callback_set(m_mosq, &MqttClient::onSubscribeCallback);
    if (m_settings.logging)
        mosquitto_log_callback_set(m_mosq, &MqttClient::onLogCallback);
    if (m_settings.will) {
        const MqttWill &will = *m_settings.will;
        const int rc = mosquitto_will_set(m_mosq, will.topic.toUtf8().constData(), int(will.payload.size()),
                                          will.payload.constData(), will.qos, will.retain);
        if (rc != MOSQ_ERR_SUCCESS) {
            failAttempt(Error::InvalidArgument, QStringLiteral("will refused: ") + describe(rc, 0));
            return;
        }
    }
    const int rc = mosquitto_connect_async(m_mosq, address.toUtf8().constData(), m_settings.port,
                                           int(m_settings.keepAlive.count()));
    // Saved at once, since building the error text may already change errno.
    const int savedErrno = errno;
    if (rc != MOSQ_ERR_SUCCESS) {
        // errorOf maps a refused connection to NotConnected, but at this point no broker has
        // answered. Anything other than a bad argument is therefore reported as SocketError.
        failAttempt(errorOf(rc) == Error::InvalidArgument ? Error::InvalidArgument : Error::SocketError,
                    describe(rc, savedErrno));
        return;
    }
    // mosquitto_loop_misc has to run regularly for the keep-alive, even when the socket is quiet.
    // The call below then creates the notifiers for the new socket.
    m_miscTimer.start();
    afterLibraryCall(MOSQ_ERR_SUCCESS);
}

// The flag is read first because closeSession resets it. The session is already closed when
// connectFinished is emitted, so a slot may call connectToBroker again at once. A requested
// attempt that fails is not repeated here, even with automatic reconnection on.
void MqttClient::failAttempt(Error error, const QString &detail)
{
    const bool requested = m_attemptRequested;
    closeSession();
    qCDebug(MqttLog) << "connection attempt failed:" << detail;
    if (requested) {
        Q_EMIT connectFinished(error, detail);
        return;
    }
    if (m_autoReconnect)
        m_reconnectTimer.start();
}

// Drops what belongs to one session but keeps m_subscriptions, which resubscribe needs after a
// reconnect; callers that end the connection for good clear the list themselves. Clearing m_events
// also discards records not yet handled, so they cannot surface later.
void MqttClient::closeSession()
{
    if (m_hostLookupId >= 0) {
        QHostInfo::abortHostLookup(m_hostLookupId);
        m_hostLookupId = -1;
    }
    m_startTimer.stop();
    m_connectTimer.stop();
    m_miscTimer.stop();
    m_readNotifier.reset();
    m_writeNotifier.reset();
    m_fd = -1;
    if (m_mosq) {
        mosquitto_destroy(m_mosq);
        m_mosq = nullptr;
    }
    m_events = {};
    m_pendingSubscriptions.clear();
    m_state = State::Disconnected;
    m_attemptRequested = false;
}

void MqttClient::disconnectFromBroker()
{
    m_reconnectTimer.stop();
    const State state = m_state;
    const bool requested = m_attemptRequested;
    if (state == State::Connected && m_mosq) {
        QElapsedTimer elapsed;
        elapsed.start();
        // Waits for the socket and writes queued packets, blocking the caller. Both calls of this
        // lambda share one clock: if the first uses 30 ms of the bound, the second has only the
        // rest. It gives up on a time-out or an error, and closeSession follows in either case.
        const auto flush = [&] {
            while (mosquitto_socket(m_mosq) >= 0 && mosquitto_want_write(m_mosq)) {
                const qint64 left = kDisconnectFlushBound.count() - elapsed.elapsed();
                if (left <= 0)
                    return;
                pollfd pfd{mosquitto_socket(m_mosq), POLLOUT, 0};
                if (::poll(&pfd, 1, int(left)) <= 0)
                    return;
                if (mosquitto_loop_write(m_mosq, 1) != MOSQ_ERR_SUCCESS)
                    return;
            }
        };
        flush();
        if (mosquitto_disconnect(m_mosq) == MOSQ_ERR_SUCCESS)
            flush();
        // The library closes its socket once DISCONNECT is written, so a socket still open here
        // means that the packet did not get out.
        if (mosquitto_socket(m_mosq) >= 0)
            qCWarning(MqttLog) << "DISCONNECT not written within" << kDisconnectFlushBound.count() << "ms; closing";
    }
    closeSession();
    m_subscriptions.clear();
    // A slot of connectFinished may delete this client, so the second signal is emitted only if it
    // still exists.
    QPointer<MqttClient> guard(this);
    if (state == State::Connecting && requested)
        Q_EMIT connectFinished(Error::Aborted, QStringLiteral("disconnected while connecting"));
    if (guard)
        Q_EMIT disconnected(true);
}

MqttClient::Error MqttClient::subscribe(const QString &topic, int qos)
{
    if (m_state != State::Connected || !m_mosq)
        return Error::NotConnected;
    int mid = 0;
    const int rc = mosquitto_subscribe(m_mosq, &mid, topic.toUtf8().constData(), qos);
    if (rc == MOSQ_ERR_SUCCESS) {
        // The message id ties the later SUBACK to its topic. m_subscriptions is the lasting list
        // for reconnects; a topic already in it gets the new QoS in place, so resubscribe sends it
        // once, with the latest level.
        m_pendingSubscriptions.insert(mid, topic);
        auto same = std::find_if(m_subscriptions.begin(), m_subscriptions.end(),
                                 [&](const auto &entry) { return entry.first == topic; });
        if (same != m_subscriptions.end())
            same->second = qos;
        else
            m_subscriptions.append({topic, qos});
    }
    afterLibraryCall(rc);
    return errorOf(rc);
}

// Error::None means that the library accepted the message, not that the broker has acknowledged
// it.
MqttClient::Error MqttClient::publish(const QString &topic, const QByteArray &payload, int qos, bool retain)
{
    if (m_state != State::Connected || !m_mosq)
        return Error::NotConnected;
    int rc = mosquitto_publish(m_mosq, nullptr, topic.toUtf8().constData(), int(payload.size()), payload.constData(),
                               qos, retain);
    // The command leaves within this call, not at the next turn of the event loop.
    if (rc == MOSQ_ERR_SUCCESS && mosquitto_want_write(m_mosq))
        rc = mosquitto_loop_write(m_mosq, 1);
    // Worked out before afterLibraryCall, whose signals may lead a slot to delete this client;
    // nothing after that call touches a member.
    const Error error = errorOf(rc);
    afterLibraryCall(rc);
    return error;
}

void MqttClient::onReadable()
{
    if (!m_mosq)
        return;
    int rc = MOSQ_ERR_SUCCESS;
    // Reading on while bytes wait gathers the messages of a burst into one messagesReceived
    // signal. The socket is asked for again after each read, because the read may have closed it.
    for (int packets = 0; packets < kMaxPacketsPerBurst; ++packets) {
        rc = mosquitto_loop_read(m_mosq, 1);
        const int fd = mosquitto_socket(m_mosq);
        if (rc != MOSQ_ERR_SUCCESS || fd < 0 || bytesWaiting(fd) == 0)
            break;
    }
    afterLibraryCall(rc);
}

void MqttClient::onWritable()
{
    if (!m_mosq)
        return;
    afterLibraryCall(mosquitto_loop_write(m_mosq, 1));
}

void MqttClient::onMiscTimer()
{
    if (!m_mosq)
        return;
    afterLibraryCall(mosquitto_loop_misc(m_mosq));
}

void MqttClient::syncSocket()
{
    const int fd = m_mosq ? mosquitto_socket(m_mosq) : -1;
    // The library can close or replace its socket during a call; notifiers bound to the old
    // descriptor would then watch the wrong one.
    if (fd != m_fd) {
        m_readNotifier.reset();
        m_writeNotifier.reset();
        m_fd = fd;
        if (fd >= 0) {
            m_readNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
            connect(m_readNotifier.get(), &QSocketNotifier::activated, this, &MqttClient::onReadable);
            m_writeNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
            connect(m_writeNotifier.get(), &QSocketNotifier::activated, this, &MqttClient::onWritable);
        }
    }
    // An idle socket is nearly always writable, so this notifier is enabled only while the library
    // has something to send; otherwise it would fire without pause. It exists only for a valid
    // socket, hence m_mosq is not null here.
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(mosquitto_want_write(m_mosq));
}

// Call this after library calls that may queue or transfer data, with their result code. It
// handles the broker's answer first, then messages, SUBACKs and the disconnect, so messages that
// arrived in the same burst as a drop are still delivered. After each signal the guard is checked
// before members are used again.
void MqttClient::afterLibraryCall(int rc)
{
    const int savedErrno = errno;
    syncSocket();
    // Taking the records out empties m_events, so a slot that publishes or subscribes, and thus
    // enters this method again, does not handle the same events twice.
    Events events = std::exchange(m_events, {});
    QPointer<MqttClient> guard(this);

    if (events.connack && m_state == State::Connecting) {
        if (*events.connack == 0) {
            m_state = State::Connected;
            m_connectTimer.stop();
            const bool requested = m_attemptRequested;
            m_attemptRequested = false;
            // Runs before connected() is emitted, so a topic that a slot subscribes to there is
            // not sent a second time from the list.
            resubscribe();
            Q_EMIT connected();
            if (!guard)
                return;
            if (requested)
                Q_EMIT connectFinished(Error::None, {});
            if (!guard)
                return;
        } else {
            failAttempt(Error::NotConnected, QString::fromUtf8(mosquitto_connack_string(*events.connack)));
            return;
        }
    }
    if (!events.messages.isEmpty() && m_state == State::Connected) {
        Q_EMIT messagesReceived(events.messages);
        if (!guard)
            return;
    }
    for (int mid : std::as_const(events.subacks)) {
        // An unknown id yields an empty topic and is skipped. The state is checked on each round
        // because a slot of the previous signal may have disconnected.
        const QString topic = m_pendingSubscriptions.take(mid);
        if (topic.isEmpty() || m_state != State::Connected)
            continue;
        Q_EMIT subscribed(topic);
        if (!guard)
            return;
    }
    // Also catches a socket that the library closed without calling the disconnect callback; rc
    // then serves as the code. If a slot has already ended the session, the state is Disconnected
    // and neither branch runs.
    const bool socketGone = m_mosq && mosquitto_socket(m_mosq) < 0;
    if (events.disconnect || (socketGone && m_state != State::Disconnected)) {
        const int code = events.disconnect.value_or(rc);
        if (m_state == State::Connecting)
            failAttempt(errorOf(code) == Error::NotConnected ? Error::NotConnected : Error::SocketError,
                        describe(code, events.disconnectErrno ? events.disconnectErrno : savedErrno));
        else if (m_state == State::Connected)
            onDropped();
    }
}

// With automatic reconnection no signal tells of the drop: the subscriptions are kept and
// connected() is emitted again once an attempt succeeds. Otherwise the list is cleared and
// disconnected(false) marks an end that nobody asked for.
void MqttClient::onDropped()
{
    closeSession();
    if (m_autoReconnect) {
        qCDebug(MqttLog) << "connection dropped; reconnecting in" << kReconnectDelay.count() << "ms";
        m_reconnectTimer.start();
        return;
    }
    m_subscriptions.clear();
    Q_EMIT disconnected(false);
}

// Each topic is entered as pending again under a new id, so its SUBACK makes subscribed() fire
// once more after a reconnect.
void MqttClient::resubscribe()
{
    for (const auto &[topic, qos] : std::as_const(m_subscriptions)) {
        int mid = 0;
        if (mosquitto_subscribe(m_mosq, &mid, topic.toUtf8().constData(), qos) == MOSQ_ERR_SUCCESS)
            m_pendingSubscriptions.insert(mid, topic);
    }
    // Enables the write notifier for the queued packets. afterLibraryCall is not used, as it is
    // the caller and would be entered again.
    syncSocket();
}

// Like the callbacks below that fill m_events, this runs inside a library call, where destroying
// the handle or emitting a signal could pull the session from under the library. It therefore only
// takes a note.
void MqttClient::onConnectCallback(mosquitto *, void *self, int rc)
{
    static_cast<MqttClient *>(self)->m_events.connack = rc;
}

void MqttClient::onDisconnectCallback(mosquitto *, void *self, int rc)
{
    auto *client = static_cast<MqttClient *>(self);
    client->m_events.disconnect = rc;
    // Kept with the event, because errno may have changed by the time afterLibraryCall reads it.
    client->m_events.disconnectErrno = errno;
}

void MqttClient::onMessageCallback(mosquitto *, void *self, const mosquitto_message *message)
{
    // Topic and payload are copied, since the library frees the message after the callback
    // returns.
    static_cast<MqttClient *>(self)->m_events.messages.append(
        MqttMessage{QString::fromUtf8(message->topic),
                    QByteArray(static_cast<const char *>(message->payload), message->payloadlen)});
}

void MqttClient::onSubscribeCallback(mosquitto *, void *self, int mid, int, const int *)
{
    static_cast<MqttClient *>(self)->m_events.subacks.append(mid);
}

void MqttClient::onLogCallback(mosquitto *, void *, int level, const char *text)
{
    qCDebug(MqttLog) << "libmosquitto" << level << text;
}

} // namespace mqtt
