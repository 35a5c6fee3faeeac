/*
 * Runs the Bluetooth link to one device, chosen by name: scan, connect, discover services,
 * subscribe to and read the characteristics, write commands. The state is static, partly in
 * BlueToothUtil and partly in LinkState below, so there is one link per process. Control moves
 * through replies of BleCentral: a scan result sets device and connects, the discovered services
 * are stored, and wireCharacteristics feeds the values to onDataInner. Replies in the connect and
 * wiring chain carry the generation they began with and stop once it has moved on. A reported drop
 * and disconnect both clear the link and advance the generation.
 */
#include "utils/blue_tooth_util.h"

#include "utils/common_util.h"
#include "utils/log_util.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(BlueToothLog, "app.ble")

using plugins::BleCentral;
using plugins::BleConnectionState;
using plugins::BleScanResult;
using plugins::BleService;
using plugins::BleSubscription;

namespace app {

namespace {

constexpr int kScanTimeoutMs = 25000;
constexpr int kConnectTimeoutMs = 10000;
const QString kLinkLostToast = QStringLiteral("蓝牙已断开");

/// A panel's handler, run only while the panel lives.
template <typename F>
struct OwnedCallback
{
    // Turns null by itself when the panel is destroyed.
    QPointer<QObject> owner;
    // Tells a handler set without an owner, which may run at any time, from one whose owner has
    // died; the owner pointer is null in both cases.
    bool owned = false;
    F callback;

    [[nodiscard]] bool callable() const { return callback && (!owned || owner); }
};

struct LinkState
{
    OwnedCallback<BlueToothUtil::Callback> onServicesDiscovered;
    OwnedCallback<BlueToothUtil::Callback> onDisconnect;
    std::optional<BleSubscription> adapterSubscription;
    QList<BleSubscription> valueSubscriptions;
    /// Moves on whenever the link is forgotten, so replies of the old link change nothing.
    quint64 generation = 0;
};

LinkState &link()
{
    static LinkState state;
    return state;
}

QObject *context()
{
    static auto *object = new QObject; // callbacks of the central live as long as the process
    return object;
}

bool isStandardService(const QString &uuid)
{
    // 0000XXXX-0000-1000-8000-00805f9b34fb with XXXX = 18xx: a Bluetooth SIG service.
    const QString lower = uuid.toLower();
    // The prefix, two free digits and the 28-character tail make up the 36:
    // "0000180A-0000-1000-8000-00805F9B34FB" matches after lowering. Only this full form is
    // recognised.
    return lower.size() == 36 && lower.startsWith(QLatin1String("000018"))
           && lower.endsWith(QLatin1String("-0000-1000-8000-00805f9b34fb"));
}

QVariantList toVariantList(const QList<quint8> &bytes)
{
    QVariantList list;
    for (const quint8 b : bytes)
        list.append(static_cast<int>(b));
    return list;
}

/// Forgets the characteristics of the current link.
void forgetWiring()
{
    // Pending replies hold the old number. If they captured 3 and this makes it 4, their
    // comparison fails and they leave the new link alone.
    ++link().generation;
    link().valueSubscriptions.clear();
}

} // namespace

void BleConnectStateValue::setValue(ConnectState value)
{
    if (m_value == value)
        return;
    m_value = value;
    Q_EMIT valueChanged();
}

BleConnectStateValue &BlueToothUtil::currState()
{
    // Never deleted, so the reference stays valid for connected listeners until the process ends.
    static auto *value = new BleConnectStateValue;
    return *value;
}

void BlueToothUtil::setOnServicesDiscovered(QObject *owner, Callback callback)
{
    link().onServicesDiscovered = {owner, owner != nullptr, std::move(callback)};
}

void BlueToothUtil::setOnDisconnect(QObject *owner, Callback callback)
{
    link().onDisconnect = {owner, owner != nullptr, std::move(callback)};
}

void BlueToothUtil::callOnDisconnect()
{
    // There are three outcomes: a callable handler runs, a handler whose owner has died is
    // replaced by the toast, and with no handler nothing happens.
    const auto &handler = link().onDisconnect;
    if (handler.callable()) {
        handler.callback();
    } else if (handler.callback) {
        // The panel that set it is gone: only its visible link-lost effect remains.
        CommonUtil::showToast(kLinkLostToast);
        LogUtil::recordLog(QStringLiteral("ble_toast"), {{QStringLiteral("msg"), kLinkLostToast}});
    }
}

void BlueToothUtil::initWithSlaverDeviceName(const QString &bleName)
{
    // Must be set before discovery starts, as onScanResults compares the found names with it.
    slaverDeviceName = bleName;
    discoverSlaverDevice();
    ControlUtil::clearData();
}

void BlueToothUtil::discoverSlaverDevice(Callback started)
{
    // onDataInner drops a frame equal to the last one, so a leftover would swallow an identical
    // first frame of the new link.
    lastData.clear();
    // Subscribed before the scan starts, so that early results are not missed.
    scanSubscription = BleCentral::scanResults(context(), &BlueToothUtil::onScanResults);
    // Shared with the state callback so that only the first "on" starts a scan. If the adapter is
    // off now, the scan waits until it is switched on.
    auto waiting = std::make_shared<bool>(true);
    link().adapterSubscription = BleCentral::adapterStates(context(), [waiting, started](const QString &state) {
        if (!*waiting || state != QLatin1String("on"))
            return;
        *waiting = false;
        link().adapterSubscription.reset();
        BleCentral::startScan(kScanTimeoutMs, context(), [started](const QString &error) {
            if (error.isEmpty())
                currState().setValue(ConnectState::search);
            else
                qCDebug(BlueToothLog) << "the scan did not start:" << error;
            // Runs after a failed start too, so it tells that the attempt is over and not that a
            // scan is running.
            if (started)
                started();
        });
    });
}

void BlueToothUtil::onScanResults(const QList<BleScanResult> &results)
{
    // One discovery makes at most one connection attempt.
    if (results.isEmpty() || device)
        return;
    // Only the last entry of a report is compared; a matching name earlier in the list does not
    // count.
    const BleScanResult &last = results.last();
    if (last.name.trimmed() != slaverDeviceName)
        return;
    // Set before connect, which returns at once without a device. It also makes the check above
    // turn away further results.
    device = last.deviceId;
    BleCentral::stopScan(context(), {});
    currState().setValue(ConnectState::connecting);
    connect();
}

void BlueToothUtil::connect(Callback done)
{
    if (!device) {
        if (done)
            done();
        return;
    }
    // Copied because device may be reset or replaced before the reply arrives.
    const QString id = *device;
    const quint64 generation = link().generation;
    // Listening begins before the attempt, so onConnectionState can see the link come up.
    connectionSubscription = BleCentral::connectionStates(id, context(), &BlueToothUtil::onConnectionState);
    BleCentral::connect(id, kConnectTimeoutMs, context(), [id, generation, done](const QString &error) {
        if (!error.isEmpty()) {
            qCDebug(BlueToothLog) << "connecting to" << id << "failed:" << error;
            // A failed attempt is reported through the same handler as a lost link. The checks
            // below then still run and call done.
            callOnDisconnect();
        }
        // If a later discovery has picked the same id meanwhile, device equals id and the
        // connection is left to it.
        if (generation != link().generation) {
            // The link was dropped while connecting: nothing may stay connected behind it.
            if (BleCentral::isConnected(id) && device != id)
                BleCentral::disconnect(id, context(), {});
            if (done)
                done();
            return;
        }
        if (device != id || !BleCentral::isConnected(id)) {
            if (done)
                done();
            return;
        }
        // Shared by the path with known services and the one after discovery. It tests the
        // generation again because the services handler, which runs just before it, may have
        // dropped the link.
        const auto wire = [generation, done] {
            if (generation == link().generation && vehicleService())
                wireCharacteristics(0, generation, done);
            else if (done)
                done();
        };
        // Services already found on this link are reused. A reported drop and disconnect both
        // reset them, so the next link discovers its own.
        if (services) {
            wire();
            return;
        }
        BleCentral::discoverServices(id, context(),
                                     [generation, wire, done](const QString &error, const QList<BleService> &found) {
                                         if (generation != link().generation || !error.isEmpty()) {
                                             if (!error.isEmpty())
                                                 qCDebug(BlueToothLog) << "service discovery failed:" << error;
                                             if (done)
                                                 done();
                                             return;
                                         }
                                         services = found;
                                         // Called before wiring, so the panel can prepare before
                                         // the first values are requested.
                                         if (link().onServicesDiscovered.callable())
                                             link().onServicesDiscovered.callback();
                                         wire();
                                     });
    });
}

void BlueToothUtil::wireCharacteristics(qsizetype index, quint64 generation, Callback done)
{
    // Looked up again at each step, because the pointer leads into services, which may have been
    // reset since the last reply. A stale generation ends the chain here with done.
    const BleService *service = generation == link().generation && device ? vehicleService() : nullptr;
    if (!service || index >= service->characteristics.size()) {
        if (done)
            done();
        return;
    }
    // The replies come after this call returns, so they work on copies and not on the pointer into
    // services.
    const QString id = *device;
    const QString serviceUuid = service->uuid;
    const plugins::BleCharacteristic characteristic = service->characteristics.at(index);
    // Steps run one after another, each started by the reply to the one before. With A (notify and
    // read) and B (read), index 0 turns on A's notifications and then reads A, index 1 reads B,
    // and index 2 equals the size and calls done.
    const auto readStep = [=] {
        if (!characteristic.read || generation != link().generation) {
            wireCharacteristics(index + 1, generation, done);
            return;
        }
        BleCentral::read(id, serviceUuid, characteristic.uuid, context(),
                         [=](const QString &error, const QList<quint8> &value) {
                             if (generation != link().generation) {
                                 if (done)
                                     done();
                                 return;
                             }
                             if (error.isEmpty())
                                 onDataInner(value);
                             else
                                 qCDebug(BlueToothLog) << "reading" << characteristic.uuid << "failed:" << error;
                             // Reached after a failed read as well, so one bad characteristic does
                             // not keep the rest from being wired.
                             wireCharacteristics(index + 1, generation, done);
                         });
    };
    if (!characteristic.notify) {
        readStep();
        return;
    }
    // The listener is in place before notifications are turned on, so the first value has
    // somewhere to go.
    link().valueSubscriptions.append(
        BleCentral::values(id, serviceUuid, characteristic.uuid, context(), &BlueToothUtil::onDataInner));
    BleCentral::setNotify(id, serviceUuid, characteristic.uuid, true, context(), [=](const QString &error) {
        if (!error.isEmpty())
            qCDebug(BlueToothLog) << "notifications on" << characteristic.uuid << "failed:" << error;
        // The read follows even if notifications failed, so the current value is still fetched.
        readStep();
    });
}

void BlueToothUtil::onConnectionState(BleConnectionState state)
{
    if (state == BleConnectionState::connected) {
        // Repeated connected reports do not set the state or write the log again.
        if (lastConnectionState != BleConnectionState::connected) {
            currState().setValue(ConnectState::connected);
            LogUtil::recordLog(QStringLiteral("ble_state"), {{QStringLiteral("state"), QStringLiteral("connected")}});
        }
        lastConnectionState = BleConnectionState::connected;
        return;
    }
    // Only a change from connected counts as a drop. A disconnected report before the link came up
    // must not reset the device that is just being connected.
    if (lastConnectionState == BleConnectionState::connected) {
        services.reset();
        device.reset();
        // The old link is forgotten before the state signal and the panel's handler, so code that
        // reacts by starting a discovery finds no device in the way.
        forgetWiring();
        ControlUtil::clearData();
        currState().setValue(ConnectState::disconnect);
        callOnDisconnect();
        LogUtil::recordLog(QStringLiteral("ble_state"), {{QStringLiteral("state"), QStringLiteral("disconnected")}});
    }
    lastConnectionState = BleConnectionState::disconnected;
}

const BleService *BlueToothUtil::vehicleService()
{
    if (!services)
        return nullptr;
    // Searched from the end: with a standard service followed by custom X and custom Y, Y is
    // taken. The result points into services and is valid only until that is reset or replaced.
    for (auto it = services->crbegin(); it != services->crend(); ++it) {
        if (!isStandardService(it->uuid))
            return &*it;
    }
    return nullptr;
}

void BlueToothUtil::sendData(const QList<quint8> &cmd)
{
    if (!isConnect())
        return;
    const BleService *service = vehicleService();
    if (!service)
        return;
    // The command goes to every characteristic of the service that accepts writes, not just to the
    // first.
    for (const plugins::BleCharacteristic &characteristic : service->characteristics) {
        if (!characteristic.write && !characteristic.writeWithoutResponse)
            continue;
        try {
            QList<quint8> bytes = cmd;
            // Added to a copy, so callers pass the bare command: {1, 2} is sent and logged as {1,
            // 2, 13, 10}.
            bytes << 13 << 10;
            BleCentral::write(*device, service->uuid, characteristic.uuid, bytes, characteristic.writeWithoutResponse);
            LogUtil::recordLog(QStringLiteral("ble_cmd"), {{QStringLiteral("ble_name"), slaverDeviceName},
                                                           {QStringLiteral("cmd"), toVariantList(bytes)}});
        } catch (const std::exception &e) {
            // Caught inside the loop, so an exception from one characteristic does not stop the
            // write to the next.
            qCDebug(BlueToothLog) << "command not written:" << e.what();
        }
    }
}

bool BlueToothUtil::isConnect()
{
    // Asks the central directly and not currState, which only follows the reported changes.
    return device && BleCentral::isConnected(*device);
}

void BlueToothUtil::disconnect(Callback done)
{
    // Nothing found from now on starts another connection.
    link().adapterSubscription.reset();
    if (scanSubscription)
        scanSubscription->cancel();
    // Captures only done and reads the static state when it runs, since a drop reported during the
    // wait may already have cleared device.
    const auto finish = [done] {
        if (scanSubscription)
            scanSubscription->cancel();
        if (connectionSubscription)
            connectionSubscription->cancel();
        // Needs the id, so it comes before device is reset.
        if (device)
            BleCentral::clearGattCache(*device, context(), {});
        device.reset();
        scanSubscription.reset();
        connectionSubscription.reset();
        // A drop that was not reported before the subscription ended must not leave the old
        // link's services or state behind for the next one.
        services.reset();
        // Otherwise a disconnected report at the start of the next attempt would look like a drop
        // of that link.
        lastConnectionState.reset();
        lastData.clear();
        forgetWiring();
        ControlUtil::clearData();
        if (done)
            done();
    };
    // Stopping the scan, disconnecting and cleaning up run in sequence. The device is tested only
    // in the reply, as it may have gone by then, and an error from disconnecting does not prevent
    // the clean-up.
    BleCentral::stopScan(context(), [finish](const QString &) {
        if (!device) {
            finish();
            return;
        }
        BleCentral::disconnect(*device, context(), [finish](const QString &error) {
            if (!error.isEmpty())
                qCDebug(BlueToothLog) << "disconnecting failed:" << error;
            finish();
        });
    });
}

} // namespace app
