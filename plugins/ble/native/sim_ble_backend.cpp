/*
 * Turns Bluetooth method calls into JSON requests over a WebSocket and matches each reply to its
 * caller by a numeric id. A request made while the socket is not connected waits in a queue and
 * asks for the socket to be opened; once connected, the queue is sent in order. Incoming text is
 * either an event, which is passed on, or a reply that settles one pending call. When the
 * connection ends, the pending calls fail and the devices still noted as connected are reported as
 * disconnected.
 */
#include "ble/native/sim_ble_backend.h"

#include "ble/ble_channel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(SimBleLog, "plugins.ble.sim")

toolkit::MethodResult BleBackend::failure(const QString &message)
{
    return toolkit::MethodResult::error(QString::fromLatin1(plugins::ble::kErrorCode), message);
}

namespace {

/// The reply field that carries a method's result, for the methods that have one.
QString resultKey(const QString &method)
{
    if (method == QLatin1String("adapterState"))
        return QStringLiteral("state");
    if (method == QLatin1String("isConnected"))
        return QStringLiteral("connected");
    if (method == QLatin1String("discoverServices"))
        return QStringLiteral("services");
    if (method == QLatin1String("read"))
        return QStringLiteral("value");
    // An empty key means that success carries no value: the caller gets null whatever other fields
    // the reply holds.
    return {};
}

} // namespace

SimBleBackend::SimBleBackend(QUrl url)
    : m_url(std::move(url))
{
    QObject::connect(&m_socket, &QWebSocket::connected, this, [this] {
        // The queue is taken over before sending, so a later reconnect cannot send the same
        // requests again.
        const QList<QString> unsent = std::exchange(m_unsent, {});
        for (const QString &message : unsent)
            m_socket.sendTextMessage(message);
    });
    QObject::connect(&m_socket, &QWebSocket::textMessageReceived, this, &SimBleBackend::onText);
    QObject::connect(&m_socket, &QWebSocket::disconnected, this, &SimBleBackend::onClosed);
}

SimBleBackend::~SimBleBackend()
{
    // The socket reports its own closing while it is destroyed; nothing is left to tell then.
    QObject::disconnect(&m_socket, nullptr, this, nullptr);
}

void SimBleBackend::handle(const QString &method, const QVariantMap &arguments, Reply reply)
{
    // Answered here, so asking about support neither opens the socket nor uses up an id.
    if (method == QLatin1String("isSupported")) {
        reply(toolkit::MethodResult::success(true));
        return;
    }
    const qint64 id = m_nextId++;
    QJsonObject request = QJsonObject::fromVariantMap(arguments);
    // Inserted after the arguments, so an argument named "op" or "id" cannot displace the fields
    // that the matching relies on.
    request.insert(QStringLiteral("op"), method);
    request.insert(QStringLiteral("id"), id);
    m_pending.insert(id, {method, std::move(reply)});
    const QString text = QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact));
    if (m_socket.state() == QAbstractSocket::ConnectedState) {
        m_socket.sendTextMessage(text);
    } else {
        m_unsent.append(text);
        open();
    }
}

void SimBleBackend::open()
{
    // While the socket is still connecting, further requests only join the queue: two early calls
    // lead to one opening and two messages.
    if (m_socket.state() != QAbstractSocket::UnconnectedState)
        return;
    if (!m_url.isValid() || m_url.isEmpty()) {
        qCWarning(SimBleLog) << "no Bluetooth air: BOOTVANE_BLE_SIM_URL is not set";
        // Queued, so the failing replies run from the event loop and not inside the caller's own
        // handle().
        QMetaObject::invokeMethod(this, &SimBleBackend::onClosed, Qt::QueuedConnection);
        return;
    }
    m_socket.open(m_url);
}

void SimBleBackend::onText(const QString &text)
{
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    if (message.contains(QLatin1String("event"))) {
        const QVariantMap event = message.toVariantMap();
        // The set is updated before the event goes out; a state other than "connected" counts as
        // down.
        if (event.value(QStringLiteral("event")) == QLatin1String("connectionState")) {
            const QString device = event.value(QStringLiteral("deviceId")).toString();
            if (event.value(QStringLiteral("state")) == QLatin1String("connected"))
                m_connected.insert(device);
            else
                m_connected.remove(device);
        }
        emitEvent(event);
        return;
    }
    // Ids start at 1, so the default -1 matches no entry. Text that is not a JSON object ends up
    // here too and is only logged.
    const auto pending = m_pending.find(message.value(QLatin1String("id")).toInteger(-1));
    if (pending == m_pending.end()) {
        qCDebug(SimBleLog) << "unexpected message from the air:" << text;
        return;
    }
    // Copied out and erased before the reply runs: the callback may call handle() again, which
    // changes the table and would invalidate the iterator.
    const auto [method, reply] = *pending;
    m_pending.erase(pending);
    if (!message.value(QLatin1String("ok")).toBool()) {
        reply(failure(message.value(QLatin1String("error")).toString()));
        return;
    }
    const QString key = resultKey(method);
    reply(toolkit::MethodResult::success(key.isEmpty() ? QVariant() : message.value(key).toVariant()));
}

void SimBleBackend::onClosed()
{
    // Whatever was asked is lost with the air; the links it held are down.
    const auto pending = std::exchange(m_pending, {});
    // Cleared before the replies run, so a request that one of them makes is queued afresh and not
    // dropped here.
    m_unsent.clear();
    for (const auto &[method, reply] : pending)
        reply(failure(QStringLiteral("the Bluetooth air is not reachable")));
    const QSet<QString> connected = std::exchange(m_connected, {});
    for (const QString &device : connected)
        emitEvent({{QStringLiteral("event"), QStringLiteral("connectionState")},
                   {QStringLiteral("deviceId"), device},
                   {QStringLiteral("state"), QStringLiteral("disconnected")}});
}
