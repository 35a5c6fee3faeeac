/*
 * Answers the Bluetooth channel's methods with QtBluetooth. A scan fills a list of device infos,
 * and connecting looks a device up in that list, so a device must have been heard in the latest
 * scan before it can be connected. Each connection has a Link, which holds the controller, the
 * discovered services and the replies still owed; service discovery must come before reads, writes
 * and notifications, since those look services up there. Work that finishes later is answered from
 * Qt signals, while state changes and notified values go out as events.
 */
#include "ble/native/qt_ble_backend.h"

#include "ble/ble_channel.h"

#include <QBluetoothLocalDevice>
#include <QLowEnergyDescriptor>
#include <QTimer>

namespace {

bool hasAdapter()
{
    return !QBluetoothLocalDevice::allDevices().isEmpty();
}

QString adapterState()
{
    if (!hasAdapter())
        return QStringLiteral("unavailable");
    const QBluetoothLocalDevice device;
    // An adapter may be listed and still not be usable as the default device, which counts as
    // unavailable too.
    if (!device.isValid())
        return QStringLiteral("unavailable");
    // Any host mode but powered off counts as "on", whether the adapter is connectable or
    // discoverable.
    return device.hostMode() == QBluetoothLocalDevice::HostPoweredOff ? QStringLiteral("off") : QStringLiteral("on");
}

QString deviceId(const QBluetoothDeviceInfo &info)
{
    // Platforms without addresses (the phone OS of some users) identify devices by UUID.
    return info.address().isNull() ? info.deviceUuid().toString(QUuid::WithoutBraces) : info.address().toString();
}

// One spelling for UUIDs sent to the client: lower case, without braces, in full 128-bit form.
QString uuidText(const QBluetoothUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toLower();
}

QVariantList bytesToList(const QByteArray &bytes)
{
    QVariantList list;
    list.reserve(bytes.size());
    for (const char b : bytes)
        list.append(static_cast<qint64>(static_cast<quint8>(b)));
    return list;
}

// The reverse of bytesToList(); only the low eight bits of each integer are kept, so 255 gives the
// byte 0xFF.
QByteArray listToBytes(const QVariant &value)
{
    QByteArray bytes;
    for (const QVariant &v : value.toList())
        bytes.append(static_cast<char>(v.toInt() & 0xFF));
    return bytes;
}

} // namespace

// State of one connection. The controller's slots and the timer's slot share it with `m_links`.
struct QtBleBackend::Link
{
    std::unique_ptr<QLowEnergyController> controller;
    // Filled by discover() and emptied on disconnect, so a lookup never finds services of an ended
    // connection.
    QList<std::shared_ptr<QLowEnergyService>> services;
    QTimer connectTimer;
    // Set while a connect is unanswered. Success, timeout, error and disconnect all compete for
    // it, and the first one takes it.
    Reply pendingConnect;
    // Set by a disconnect request and answered when the controller reports the disconnect.
    Reply pendingDisconnect;
    // Changed only by the controller's `connected` and `disconnected` slots, so it follows what Qt
    // reports and not what was asked for.
    bool connected = false;
};

QtBleBackend::QtBleBackend() = default;
QtBleBackend::~QtBleBackend() = default;

// Chooses the action by method name. The order of the checks matters: the queries that make sense
// without an adapter come first, then the adapter check, then the methods that need one.
void QtBleBackend::handle(const QString &method, const QVariantMap &args, Reply reply)
{
    if (method == QLatin1String("isSupported")) {
        reply(toolkit::MethodResult::success(hasAdapter()));
        return;
    }
    if (method == QLatin1String("adapterState")) {
        reply(toolkit::MethodResult::success(adapterState()));
        return;
    }
    // Clearing the cache is refused even with an adapter present. Without an adapter even an
    // unknown method name gets this answer and not the not-implemented one.
    if (!hasAdapter() || method == QLatin1String("clearGattCache")) {
        reply(failure(QString::fromLatin1(plugins::ble::kUnsupported)));
        return;
    }
    const QString id = args.value(QStringLiteral("deviceId")).toString();
    if (method == QLatin1String("startScan")) {
        startScan(args.value(QStringLiteral("timeoutMs")).toInt(), reply);
    } else if (method == QLatin1String("stopScan")) {
        stopScan();
        reply(toolkit::MethodResult::success());
    } else if (method == QLatin1String("connect")) {
        // A missing timeout means 10000 ms.
        connectDevice(id, args.value(QStringLiteral("timeoutMs"), 10000).toInt(), reply);
    } else if (method == QLatin1String("isConnected")) {
        const auto link = m_links.value(id);
        // An unknown id gives a null link and so answers false, not an error.
        reply(toolkit::MethodResult::success(link && link->connected));
    } else if (method == QLatin1String("discoverServices")) {
        const auto link = m_links.value(id);
        if (!link || !link->connected)
            reply(failure(QStringLiteral("not connected: ") + id));
        else
            discover(id, *link, reply);
    } else if (method == QLatin1String("disconnect")) {
        const auto link = m_links.value(id);
        // Disconnecting a device that is not connected is already the wanted result, so it
        // succeeds at once.
        if (!link || !link->connected) {
            reply(toolkit::MethodResult::success());
            return;
        }
        // Stored before the disconnect starts, so the `disconnected` slot finds it however soon
        // the signal comes.
        link->pendingDisconnect = reply;
        link->controller->disconnectFromDevice();
    } else if (method == QLatin1String("setNotify") || method == QLatin1String("read")
               || method == QLatin1String("write")) {
        QString error;
        QBluetoothUuid characteristicUuid;
        // Shared by the three methods: finds the service on a live link and parses the
        // characteristic's UUID, or fills `error`.
        QLowEnergyService *svc = service(id, args.value(QStringLiteral("service")).toString(), &characteristicUuid,
                                         args.value(QStringLiteral("characteristic")).toString(), &error);
        if (!svc) {
            reply(failure(error));
            return;
        }
        const QLowEnergyCharacteristic characteristic = svc->characteristic(characteristicUuid);
        if (method == QLatin1String("read")) {
            // The connection handle is on the heap because the slot must disconnect itself, and
            // the handle is known only after connect() has returned.
            auto connection = std::make_shared<QMetaObject::Connection>();
            *connection = QObject::connect(
                svc, &QLowEnergyService::characteristicRead, this,
                [reply, connection, characteristicUuid](const QLowEnergyCharacteristic &c, const QByteArray &value) {
                    // The signal also reports reads of the service's other characteristics; those
                    // are left to their own slots.
                    if (c.uuid() != characteristicUuid)
                        return;
                    QObject::disconnect(*connection);
                    reply(toolkit::MethodResult::success(bytesToList(value)));
                });
            // Started after the slot is connected, so that the answer cannot arrive unheard.
            svc->readCharacteristic(characteristic);
        } else if (method == QLatin1String("write")) {
            const bool withoutResponse = args.value(QStringLiteral("withoutResponse")).toBool();
            svc->writeCharacteristic(characteristic, listToBytes(args.value(QStringLiteral("value"))),
                                     withoutResponse ? QLowEnergyService::WriteWithoutResponse
                                                     : QLowEnergyService::WriteWithResponse);
            // The reply follows the request directly; it does not wait for the service's written
            // signal.
            reply(toolkit::MethodResult::success());
        } else {
            // A GATT client turns notifications on by writing this descriptor, so a characteristic
            // without one cannot notify and the request fails.
            const QLowEnergyDescriptor cccd = characteristic.descriptor(
                QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration);
            if (!cccd.isValid()) {
                reply(failure(QStringLiteral("no notifications on ") + characteristicUuid.toString()));
                return;
            }
            const bool enable = args.value(QStringLiteral("enable"), true).toBool();
            // The descriptor holds a 16-bit little-endian value: bytes 01 00 are the number 1, the
            // notification bit, and 00 00 turns it off. As with a write, the reply does not wait
            // for confirmation.
            svc->writeDescriptor(cccd, enable ? QByteArray::fromHex("0100") : QByteArray::fromHex("0000"));
            reply(toolkit::MethodResult::success());
        }
    } else {
        reply(toolkit::MethodResult::notImplemented());
    }
}

void QtBleBackend::startScan(int timeoutMs, const Reply &reply)
{
    // The agent is created on the first scan and reused. Its signals are connected in here,
    // because connecting them on each scan would report every device several times.
    if (!m_agent) {
        m_agent = std::make_unique<QBluetoothDeviceDiscoveryAgent>();
        QObject::connect(m_agent.get(), &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this,
                         &QtBleBackend::onDiscovered);
        QObject::connect(
            m_agent.get(), &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
            [this](const QBluetoothDeviceInfo &info, QBluetoothDeviceInfo::Fields) { onDiscovered(info); });
        // A scan that runs out, is stopped or fails ends in the same "scanStopped" event.
        const auto stopped = [this] { emitEvent({{QStringLiteral("event"), QStringLiteral("scanStopped")}}); };
        QObject::connect(m_agent.get(), &QBluetoothDeviceDiscoveryAgent::finished, this, stopped);
        QObject::connect(m_agent.get(), &QBluetoothDeviceDiscoveryAgent::canceled, this, stopped);
        QObject::connect(m_agent.get(), &QBluetoothDeviceDiscoveryAgent::errorOccurred, this, stopped);
    }
    // This also empties the list that connectDevice() searches: an id from an earlier scan is
    // unknown until the device is heard again.
    m_results.clear();
    // Zero makes Qt scan until it is stopped, and negative values are mapped to it: 5000 stays
    // 5000, -1 becomes 0.
    m_agent->setLowEnergyDiscoveryTimeout(timeoutMs > 0 ? timeoutMs : 0);
    m_agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
    // Catches a start that fails at once. Later failures show up as the "scanStopped" event, as
    // this reply has been sent by then.
    if (m_agent->error() != QBluetoothDeviceDiscoveryAgent::NoError)
        reply(failure(m_agent->errorString()));
    else
        reply(toolkit::MethodResult::success());
}

void QtBleBackend::stopScan()
{
    // Does nothing when no scan has been made or the last one is over; the caller still gets
    // success.
    if (m_agent && m_agent->isActive())
        m_agent->stop();
}

// Runs for new and for updated devices, and sends the whole list each time, not just the change.
void QtBleBackend::onDiscovered(const QBluetoothDeviceInfo &info)
{
    // Classic-only devices are left out.
    if (!(info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration))
        return;
    const QString id = deviceId(info);
    // The old entry goes and the fresh one is added at the end, so ids stay unique and the last
    // heard comes last: after A, B and A again the list is B, A.
    m_results.removeIf([&](const QBluetoothDeviceInfo &r) { return deviceId(r) == id; });
    m_results.append(info);
    QVariantList results;
    for (const QBluetoothDeviceInfo &r : std::as_const(m_results))
        results.append(QVariantMap{{QStringLiteral("deviceId"), deviceId(r)}, {QStringLiteral("name"), r.name()}});
    emitEvent({{QStringLiteral("event"), QStringLiteral("scanResults")}, {QStringLiteral("results"), results}});
}

void QtBleBackend::connectDevice(const QString &id, int timeoutMs, const Reply &reply)
{
    // Qt needs the device info from the scan to create a controller; the id alone is not enough.
    const auto found = std::find_if(m_results.cbegin(), m_results.cend(),
                                    [&](const QBluetoothDeviceInfo &r) { return deviceId(r) == id; });
    if (found == m_results.cend()) {
        reply(failure(QStringLiteral("unknown device ") + id));
        return;
    }
    auto link = std::make_shared<Link>();
    m_links.insert(id, link);
    link->controller.reset(QLowEnergyController::createCentral(*found));
    link->pendingConnect = reply;
    link->connectTimer.setSingleShot(true);
    // Answers the connect exactly once. The exchange empties `pendingConnect` before the reply
    // runs, so later signals find nothing to answer. The timer is stopped in each case.
    const auto finishConnect = [link](const toolkit::MethodResult &result) {
        link->connectTimer.stop();
        if (Reply r = std::exchange(link->pendingConnect, {}))
            r(result);
    };
    QObject::connect(&link->connectTimer, &QTimer::timeout, this, [link, finishConnect] {
        // The reply comes before the disconnect. In the other order the `disconnected` slot could
        // answer first, and the caller would read "disconnected" where "timeout" is meant.
        finishConnect(failure(QStringLiteral("timeout")));
        link->controller->disconnectFromDevice();
    });
    QObject::connect(link->controller.get(), &QLowEnergyController::connected, this, [this, id, link, finishConnect] {
        // The flag is set and the event sent before the reply, so a caller that goes straight on
        // to discovery is not refused as unconnected.
        link->connected = true;
        emitEvent({{QStringLiteral("event"), QStringLiteral("connectionState")},
                   {QStringLiteral("deviceId"), id},
                   {QStringLiteral("state"), QStringLiteral("connected")}});
        finishConnect(toolkit::MethodResult::success());
    });
    QObject::connect(link->controller.get(), &QLowEnergyController::disconnected, this,
                     [this, id, link, finishConnect] {
                         link->connected = false;
                         link->services.clear();
                         emitEvent({{QStringLiteral("event"), QStringLiteral("connectionState")},
                                    {QStringLiteral("deviceId"), id},
                                    {QStringLiteral("state"), QStringLiteral("disconnected")}});
                         // Has an effect only if the link drops before it was ever up; after a
                         // successful connect the reply is already gone.
                         finishConnect(failure(QStringLiteral("disconnected")));
                         // Taken out before it is called, like the connect reply, so one request
                         // gets one answer.
                         if (Reply r = std::exchange(link->pendingDisconnect, {}))
                             r(toolkit::MethodResult::success());
                     });
    QObject::connect(link->controller.get(), &QLowEnergyController::errorOccurred, this,
                     [link, finishConnect](QLowEnergyController::Error) {
                         // Once connected there is no connect left to answer, and the end of the
                         // link is reported by the `disconnected` slot.
                         if (!link->connected)
                             finishConnect(failure(link->controller->errorString()));
                     });
    // Started before connecting, so that even a result that comes at once finds a running timer to
    // stop.
    link->connectTimer.start(timeoutMs);
    link->controller->connectToDevice();
}

// Works in two stages: the controller lists the service UUIDs, then each service fetches its own
// details. The reply is sent once, when the last service is done.
void QtBleBackend::discover(const QString &id, Link &link, const Reply &reply)
{
    QLowEnergyController *controller = link.controller.get();
    // Lets the slot remove itself, so that a later discovery on the same controller does not send
    // this reply again.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        controller, &QLowEnergyController::discoveryFinished, this, [this, id, controller, connection, reply, &link] {
            QObject::disconnect(*connection);
            // Services of an earlier discovery are dropped, so a repeat does not list them twice.
            link.services.clear();
            const QList<QBluetoothUuid> uuids = controller->services();
            // Counts the services still to be settled. With three UUIDs of which one gives no
            // object, it goes from 3 to 2 for that one, then to 1 and 0 as the other two finish,
            // and 0 sends the answer.
            auto remaining = std::make_shared<int>(uuids.size());
            // Builds the reply from the services stored in the link, in the order they were
            // created. It must run after their details are in, since the characteristics are not
            // known before.
            const auto answer = [this, &link, reply] {
                QVariantList services;
                for (const auto &svc : std::as_const(link.services)) {
                    QVariantList characteristics;
                    for (const QLowEnergyCharacteristic &c : svc->characteristics()) {
                        const auto p = c.properties();
                        characteristics.append(QVariantMap{
                            {QStringLiteral("uuid"), uuidText(c.uuid())},
                            {QStringLiteral("properties"),
                             QVariantMap{{QStringLiteral("read"), bool(p & QLowEnergyCharacteristic::Read)},
                                         {QStringLiteral("write"), bool(p & QLowEnergyCharacteristic::Write)},
                                         {QStringLiteral("writeWithoutResponse"),
                                          bool(p & QLowEnergyCharacteristic::WriteNoResponse)},
                                         {QStringLiteral("notify"), bool(p & QLowEnergyCharacteristic::Notify)},
                                         {QStringLiteral("indicate"), bool(p & QLowEnergyCharacteristic::Indicate)}}}});
                    }
                    services.append(QVariantMap{{QStringLiteral("uuid"), uuidText(svc->serviceUuid())},
                                                {QStringLiteral("characteristics"), characteristics}});
                }
                reply(toolkit::MethodResult::success(services));
            };
            // With no services the loop below would never count down, so the empty list is sent
            // here.
            if (uuids.isEmpty()) {
                answer();
                return;
            }
            for (const QBluetoothUuid &uuid : uuids) {
                std::shared_ptr<QLowEnergyService> svc(controller->createServiceObject(uuid));
                // No object means that no signal will come, so this service is counted as done
                // now. It may be the last one, hence the check for zero.
                if (!svc) {
                    if (--*remaining == 0)
                        answer();
                    continue;
                }
                link.services.append(svc);
                // Connected here for the service's whole life: setNotify only writes the
                // descriptor, and the values it lets through reach the client by this slot.
                QObject::connect(svc.get(), &QLowEnergyService::characteristicChanged, this,
                                 [this, id, uuid](const QLowEnergyCharacteristic &c, const QByteArray &value) {
                                     emitEvent({{QStringLiteral("event"), QStringLiteral("value")},
                                                {QStringLiteral("deviceId"), id},
                                                {QStringLiteral("service"), uuidText(uuid)},
                                                {QStringLiteral("characteristic"), uuidText(c.uuid())},
                                                {QStringLiteral("value"), bytesToList(value)}});
                                 });
                QObject::connect(svc.get(), &QLowEnergyService::stateChanged, this,
                                 [remaining, answer](QLowEnergyService::ServiceState state) {
                                     // Other states passed on the way must not count, or the
                                     // answer would go out before the details are complete.
                                     if (state == QLowEnergyService::RemoteServiceDiscovered && --*remaining == 0)
                                         answer();
                                 });
                // Comes after both connects, so no state change is missed.
                svc->discoverDetails();
            }
        });
    controller->discoverServices();
}

// On success sets `characteristic` and returns a service that the link owns; the pointer is good
// until the services are cleared by a disconnect or a new discovery, so do not store it. On
// failure returns null and sets `error`. Whether the service really has the characteristic is not
// checked here.
QLowEnergyService *QtBleBackend::service(const QString &deviceId, const QString &uuid, QBluetoothUuid *characteristic,
                                         const QString &characteristicUuid, QString *error) const
{
    const auto link = m_links.value(deviceId);
    if (!link || !link->connected) {
        *error = QStringLiteral("not connected: ") + deviceId;
        return nullptr;
    }
    // Compared as a UUID and not as text, so upper and lower case find the same service.
    const QBluetoothUuid serviceUuid(uuid);
    for (const auto &svc : link->services) {
        if (svc->serviceUuid() == serviceUuid) {
            *characteristic = QBluetoothUuid(characteristicUuid);
            return svc.get();
        }
    }
    *error = QStringLiteral("unknown service ") + uuid;
    return nullptr;
}
