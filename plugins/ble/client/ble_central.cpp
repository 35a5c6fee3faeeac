/*
 * Turns the Bluetooth central's method channel and event channel into typed calls and
 * subscriptions. Requests go out through call(), which first makes sure the event stream is
 * running, and come back as an error text plus any parsed data. Events arrive on one shared stream
 * in BleEvents, which notes who is connected and re-emits them as Qt signals. Each subscription
 * owns a small receiver object to which those signals are connected, and filters by device or
 * characteristic in its own slot. Dropping the receiver, or destroying the context, ends the
 * deliveries.
 */
#include "ble/client/ble_central.h"

#include "ble/ble_channel.h"
#include "toolkit/binary_messenger.h"
#include "toolkit/binding.h"
#include "toolkit/event_channel.h"
#include "toolkit/method_channel.h"

#include <QHash>
#include <QSet>
#include <QPointer>
#include <QTimer>

namespace plugins {

namespace {

/// Fans the central's one event stream out to the subscriptions, and remembers the last
/// connection state of every device.
class BleEvents : public QObject
{
    Q_OBJECT
public:
    static BleEvents &instance()
    {
        static auto *events = new BleEvents; // lives as long as the process
        return *events;
    }

    // Safe to repeat: subscriptions and method calls both run it first, and an active stream is
    // left alone.
    void ensureListening()
    {
        if (m_subscription.isActive())
            return;
        m_subscription = toolkit::EventChannel(QString::fromLatin1(ble::kEvents),
                                               toolkit::Binding::ensureInitialized().messenger())
                             .listen({}, this, [this](const QVariant &event) { dispatch(event.toMap()); });
    }
    // The cancel comes first because ensureListening() returns early while a subscription is
    // active. The connected set is emptied before listening again, so that it is rebuilt from the
    // new stream's events; devices forgotten this way get no `disconnected` signal.
    void restart()
    {
        m_subscription.cancel();
        m_connected.clear();
        ensureListening();
    }

    // Answers from the events seen so far, so a device that was never reported counts as not
    // connected.
    bool isConnected(const QString &deviceId) const { return m_connected.contains(deviceId); }

Q_SIGNALS:
    void adapterState(const QString &state);
    void scanResults(const QList<plugins::BleScanResult> &results);
    void connectionState(const QString &deviceId, plugins::BleConnectionState state);
    void value(const QString &deviceId, const QString &service, const QString &characteristic,
               const QList<quint8> &value);

private:
    void dispatch(const QVariantMap &event);

    toolkit::EventSubscription m_subscription;
    // Ids whose last reported state was "connected"; absence means disconnected or never heard of.
    QSet<QString> m_connected;
};

// Reads a channel list of integers as bytes, keeping the low eight bits of each: 255 stays 255,
// 256 becomes 0 and -1 becomes 255. A null value gives no bytes.
QList<quint8> toBytes(const QVariant &value)
{
    QList<quint8> bytes;
    const QVariantList list = value.toList();
    bytes.reserve(list.size());
    for (const QVariant &v : list)
        bytes.append(static_cast<quint8>(v.toLongLong() & 0xFF));
    return bytes;
}

// The reverse of toBytes(): the bytes 0x01 0xFF travel as the integers 1 and 255.
QVariantList fromBytes(const QList<quint8> &bytes)
{
    QVariantList list;
    list.reserve(bytes.size());
    for (const quint8 b : bytes)
        list.append(static_cast<qint64>(b));
    return list;
}

// Picks the signal by the map's "event" entry. Kinds without a branch here, such as the Qt
// backend's "scanStopped", are dropped silently, and so is a connection state other than
// "connected" or "disconnected".
void BleEvents::dispatch(const QVariantMap &event)
{
    const QString kind = event.value(QStringLiteral("event")).toString();
    if (kind == QLatin1String("adapterState")) {
        Q_EMIT adapterState(event.value(QStringLiteral("state")).toString());
    } else if (kind == QLatin1String("scanResults")) {
        QList<BleScanResult> results;
        for (const QVariant &r : event.value(QStringLiteral("results")).toList()) {
            const QVariantMap map = r.toMap();
            results.append(
                {map.value(QStringLiteral("deviceId")).toString(), map.value(QStringLiteral("name")).toString()});
        }
        Q_EMIT scanResults(results);
    } else if (kind == QLatin1String("connectionState")) {
        const QString device = event.value(QStringLiteral("deviceId")).toString();
        const QString state = event.value(QStringLiteral("state")).toString();
        if (state == QLatin1String("connected")) {
            // The set is updated before the signal goes out, so a slot that calls isConnected()
            // already sees the new state. The disconnect branch keeps the same order.
            m_connected.insert(device);
            Q_EMIT connectionState(device, BleConnectionState::connected);
        } else if (state == QLatin1String("disconnected")) {
            m_connected.remove(device);
            Q_EMIT connectionState(device, BleConnectionState::disconnected);
        }
    } else if (kind == QLatin1String("value")) {
        Q_EMIT value(
            event.value(QStringLiteral("deviceId")).toString(), event.value(QStringLiteral("service")).toString(),
            event.value(QStringLiteral("characteristic")).toString(), toBytes(event.value(QStringLiteral("value"))));
    }
}

toolkit::MethodChannel channel()
{
    return toolkit::MethodChannel(QString::fromLatin1(ble::kChannel),
                                  toolkit::Binding::ensureInitialized().messenger());
}

// Gives the text for the callbacks' `error` argument: empty on success, the unsupported text when
// the platform has no such method, otherwise the message, or the code when there is no message.
QString errorText(const toolkit::MethodResult &result)
{
    if (result.isSuccess())
        return {};
    if (result.isNotImplemented())
        return QString::fromLatin1(ble::kUnsupported);
    return result.errorMessage.isEmpty() ? result.errorCode : result.errorMessage;
}

void call(const QString &method, const QVariantMap &arguments, QObject *context,
          std::function<void(const toolkit::MethodResult &)> done)
{
    // Listening starts before the request is sent, so that events the request causes, such as
    // "connected" after a connect, find a listener and reach the connected set.
    BleEvents::instance().ensureListening();
    channel().invokeMethod(method, arguments, context, std::move(done));
}

// For methods whose reply carries nothing but success or failure. An empty `done` is fine.
void callDone(const QString &method, const QVariantMap &arguments, QObject *context, BleCentral::Done done)
{
    call(method, arguments, context, [done = std::move(done)](const toolkit::MethodResult &r) {
        if (done)
            done(errorText(r));
    });
}

// Dynamic property that marks a receiver as cancelled while it still waits for its deferred
// deletion.
constexpr const char *kCancelled = "bleCancelled";

/// Stops every delivery to a subscription's receiver at once (it may be cancelled from inside
/// one of its own deliveries, so it is deleted later).
void stopDeliveries(QObject *receiver)
{
    // The disconnect below cuts only the signals from BleEvents. A pending method reply or zero
    // timer is not affected by it, so those callbacks look at this mark through delivering().
    receiver->setProperty(kCancelled, true);
    QObject::disconnect(&BleEvents::instance(), nullptr, receiver, nullptr);
}

// The pointer is tested first: it is null once the receiver has been deleted, and the mark covers
// the time between cancelling and deletion.
bool delivering(const QPointer<QObject> &receiver)
{
    return receiver && !receiver->property(kCancelled).toBool();
}

/// A receiver whose lifetime is the subscription's; deliveries stop with it or with `context`.
std::shared_ptr<QObject> receiver(QObject *context)
{
    // The deleter runs when the last BleSubscription copy lets go. A handler that cancels its own
    // subscription is still running inside a delivery to this object, so deletion waits for the
    // event loop.
    auto object = std::shared_ptr<QObject>(new QObject, [](QObject *o) {
        stopDeliveries(o);
        o->deleteLater();
    });
    // The raw pointer cannot dangle, because the receiver is also this connection's context object
    // and the connection ends with it. The shared pointer is not reset here, so isActive() stays
    // true after `context` is gone even though deliveries have stopped. Without a context only the
    // subscription bounds the lifetime.
    if (context)
        QObject::connect(context, &QObject::destroyed, object.get(), [raw = object.get()] { stopDeliveries(raw); });
    return object;
}

QVariantMap characteristicArgs(const QString &deviceId, const QString &service, const QString &characteristic)
{
    return {{QStringLiteral("deviceId"), deviceId},
            {QStringLiteral("service"), service},
            {QStringLiteral("characteristic"), characteristic}};
}

} // namespace

BleSubscription BleCentral::adapterStates(QObject *context, std::function<void(const QString &)> onState)
{
    BleEvents &events = BleEvents::instance();
    events.ensureListening();
    auto r = receiver(context);
    // Shared because two paths call it: the event signal and the reply to the query below.
    auto handler = std::make_shared<std::function<void(const QString &)>>(std::move(onState));
    // Connected before the current state is asked for, so that a change during the query is not
    // missed.
    QObject::connect(&events, &BleEvents::adapterState, r.get(), [handler](const QString &s) { (*handler)(s); });
    QPointer<QObject> guard(r.get());
    channel().invokeMethod(QStringLiteral("adapterState"), {}, r.get(),
                           [guard, handler](const toolkit::MethodResult &res) {
                               // A failed query is skipped without a call; later changes still
                               // arrive through the signal.
                               if (delivering(guard) && res.isSuccess())
                                   (*handler)(res.value.toString());
                           });
    return BleSubscription(std::move(r));
}

// Passes each list on unfiltered. Nothing is replayed, so a new subscriber hears nothing until the
// next scan event.
BleSubscription BleCentral::scanResults(QObject *context, std::function<void(const QList<BleScanResult> &)> onResults)
{
    BleEvents &events = BleEvents::instance();
    events.ensureListening();
    auto r = receiver(context);
    QObject::connect(&events, &BleEvents::scanResults, r.get(), std::move(onResults));
    return BleSubscription(std::move(r));
}

void BleCentral::startScan(int timeoutMs, QObject *context, Done done)
{
    callDone(QStringLiteral("startScan"), {{QStringLiteral("timeoutMs"), timeoutMs}}, context, std::move(done));
}

void BleCentral::stopScan(QObject *context, Done done)
{
    callDone(QStringLiteral("stopScan"), {}, context, std::move(done));
}

// `onState` must be set, as it is called without a check. It can run for the first time only once
// control is back in the event loop, so the caller may cancel before that and get no call.
BleSubscription BleCentral::connectionStates(const QString &deviceId, QObject *context,
                                             std::function<void(BleConnectionState)> onState)
{
    BleEvents &events = BleEvents::instance();
    events.ensureListening();
    auto r = receiver(context);
    auto handler = std::make_shared<std::function<void(BleConnectionState)>>(std::move(onState));
    QObject::connect(&events, &BleEvents::connectionState, r.get(),
                     [deviceId, handler](const QString &device, BleConnectionState state) {
                         // The signal carries the changes of all devices; the id must match
                         // exactly.
                         if (device == deviceId)
                             (*handler)(state);
                     });
    // The current state comes first, after the caller has stored the subscription.
    const BleConnectionState now = events.isConnected(deviceId) ? BleConnectionState::connected
                                                                : BleConnectionState::disconnected;
    QTimer::singleShot(0, r.get(), [guard = QPointer<QObject>(r.get()), handler, now] {
        if (delivering(guard))
            (*handler)(now);
    });
    return BleSubscription(std::move(r));
}

void BleCentral::connect(const QString &deviceId, int timeoutMs, QObject *context, Done done)
{
    callDone(QStringLiteral("connect"),
             {{QStringLiteral("deviceId"), deviceId}, {QStringLiteral("timeoutMs"), timeoutMs}}, context,
             std::move(done));
}

// Looks in the local set without a channel call and does not start the event stream itself.
bool BleCentral::isConnected(const QString &deviceId)
{
    return BleEvents::instance().isConnected(deviceId);
}

// Unpacks the reply's nested lists: services, their characteristics, and a map of property flags
// for each. A missing flag reads as false and a missing list as empty, so check `error` before
// taking an empty result to mean that there are no services.
void BleCentral::discoverServices(const QString &deviceId, QObject *context,
                                  std::function<void(const QString &, const QList<BleService> &)> done)
{
    call(QStringLiteral("discoverServices"), {{QStringLiteral("deviceId"), deviceId}}, context,
         [done = std::move(done)](const toolkit::MethodResult &r) {
             QList<BleService> services;
             for (const QVariant &s : r.value.toList()) {
                 const QVariantMap sm = s.toMap();
                 // Starts with no characteristics; the loop below appends them in reply order.
                 BleService service{sm.value(QStringLiteral("uuid")).toString(), {}};
                 for (const QVariant &c : sm.value(QStringLiteral("characteristics")).toList()) {
                     const QVariantMap cm = c.toMap();
                     const QVariantMap p = cm.value(QStringLiteral("properties")).toMap();
                     service.characteristics.append(
                         {cm.value(QStringLiteral("uuid")).toString(), p.value(QStringLiteral("read")).toBool(),
                          p.value(QStringLiteral("write")).toBool(),
                          p.value(QStringLiteral("writeWithoutResponse")).toBool(),
                          p.value(QStringLiteral("notify")).toBool(), p.value(QStringLiteral("indicate")).toBool()});
                 }
                 services.append(service);
             }
             if (done)
                 done(errorText(r), services);
         });
}

void BleCentral::setNotify(const QString &deviceId, const QString &service, const QString &characteristic, bool enable,
                           QObject *context, Done done)
{
    QVariantMap args = characteristicArgs(deviceId, service, characteristic);
    // The three address entries come from characteristicArgs(); only the switch itself is added
    // here.
    args.insert(QStringLiteral("enable"), enable);
    callDone(QStringLiteral("setNotify"), args, context, std::move(done));
}

BleSubscription BleCentral::values(const QString &deviceId, const QString &service, const QString &characteristic,
                                   QObject *context, std::function<void(const QList<quint8> &)> onValue)
{
    BleEvents &events = BleEvents::instance();
    events.ensureListening();
    auto r = receiver(context);
    QObject::connect(&events, &BleEvents::value, r.get(),
                     [=, onValue = std::move(onValue)](const QString &d, const QString &s, const QString &c,
                                                       const QList<quint8> &v) {
                         // UUIDs are compared as text without regard to case, since the native
                         // half may send them in lower case while the caller uses upper case. The
                         // form must still match: a short "180d" does not equal the full 128-bit
                         // text of the same UUID. The device id is compared exactly.
                         if (d == deviceId && s.compare(service, Qt::CaseInsensitive) == 0
                             && c.compare(characteristic, Qt::CaseInsensitive) == 0 && onValue)
                             onValue(v);
                     });
    return BleSubscription(std::move(r));
}

void BleCentral::read(const QString &deviceId, const QString &service, const QString &characteristic, QObject *context,
                      std::function<void(const QString &, const QList<quint8> &)> done)
{
    call(QStringLiteral("read"), characteristicArgs(deviceId, service, characteristic), context,
         [done = std::move(done)](const toolkit::MethodResult &r) {
             // The bytes come from the reply's value, decoded as toBytes() does for notifications,
             // so both routes give the same form.
             if (done)
                 done(errorText(r), toBytes(r.value));
         });
}

void BleCentral::write(const QString &deviceId, const QString &service, const QString &characteristic,
                       const QList<quint8> &value, bool withoutResponse, QObject *context, Done done)
{
    QVariantMap args = characteristicArgs(deviceId, service, characteristic);
    // Sent as a list of integers, the form in which values also arrive from the channel.
    args.insert(QStringLiteral("value"), fromBytes(value));
    args.insert(QStringLiteral("withoutResponse"), withoutResponse);
    callDone(QStringLiteral("write"), args, context, std::move(done));
}

void BleCentral::disconnect(const QString &deviceId, QObject *context, Done done)
{
    callDone(QStringLiteral("disconnect"), {{QStringLiteral("deviceId"), deviceId}}, context, std::move(done));
}

void BleCentral::clearGattCache(const QString &deviceId, QObject *context, Done done)
{
    callDone(QStringLiteral("clearGattCache"), {{QStringLiteral("deviceId"), deviceId}}, context, std::move(done));
}

// Needed when the native side has been registered anew, since the old stream handler no longer
// feeds this listener. Existing subscriptions stay connected to BleEvents and go on with the new
// stream.
void BleCentral::restartEvents()
{
    BleEvents::instance().restart();
}

} // namespace plugins

#include "ble_central.moc"
