#pragma once

#include "ble/client/ble_central.h"
#include "utils/control_util.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace app {

/// Progress of the Bluetooth link, in this order.
enum class ConnectState { search, connecting, connected, disconnect };

/// The link's observable state (`BlueToothUtil::currState`), for the control pages.
class BleConnectStateValue : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int value READ valueIndex NOTIFY valueChanged)
public:
    [[nodiscard]] ConnectState value() const { return m_value; }
    [[nodiscard]] int valueIndex() const { return static_cast<int>(m_value); }
    void setValue(ConnectState value);

Q_SIGNALS:
    void valueChanged();

private:
    ConnectState m_value = ConnectState::search;
};

/// The panel's frame handler and the panel it belongs to.
struct BleDataHandler
{
    QPointer<QObject> owner;
    bool owned = false;
    std::function<void(const QList<quint8> &frame)> callback;
};

/// The one Bluetooth LE link of the process, from the phone to the vehicle driven from a
/// Bluetooth control panel. It finds the vehicle by its advertised name, connects, takes the last
/// vehicle service of the device (no UUID is compared; Bluetooth SIG standard services are passed
/// over), writes command frames to its writable characteristics and hands every new, valid state
/// frame to ControlUtil and then to the panel. Static only: its state lasts until the process ends.
class BlueToothUtil
{
public:
    using DataCallback = std::function<void(const QList<quint8> &frame)>;
    using Callback = std::function<void()>;

    BlueToothUtil() = delete;

    static inline QString slaverDeviceName;
    /// The vehicle found by the scan (its device handle).
    static inline std::optional<QString> device;
    static inline std::optional<QList<plugins::BleService>> services;
    static inline std::optional<plugins::BleSubscription> scanSubscription;
    static inline std::optional<plugins::BleSubscription> connectionSubscription;
    static inline std::optional<plugins::BleConnectionState> lastConnectionState;
    static inline QList<quint8> lastData;

    static BleConnectStateValue &currState();

    /// The panel's handlers; they run only while `owner` lives. A link lost after its panel is
    /// gone still shows the panel's visible effect: the toast "蓝牙已断开" and its "ble_toast" record.
    static void setOnData(QObject *owner, DataCallback callback);
    static void setOnServicesDiscovered(QObject *owner, Callback callback);
    static void setOnDisconnect(QObject *owner, Callback callback);

    /// Stores the name, starts the discovery (not awaited) and clears the frame codec.
    static void initWithSlaverDeviceName(const QString &bleName);
    /// Waits for the adapter, scans 25 s, and connects to the vehicle when it is heard.
    /// `started` runs once the scan has started (or failed to).
    static void discoverSlaverDevice(Callback started = {});
    /// Connects to `device` and wires its characteristics; `done` runs at the end.
    static void connect(Callback done = {});
    static void onDataInner(const QList<quint8> &frame);
    [[nodiscard]] static bool equalLists(const QList<quint8> &a, const QList<quint8> &b);
    /// Writes one command frame (plus 13 10) to every writable characteristic, without waiting.
    static void sendData(const QList<quint8> &cmd);
    static void sendData(const ControlUtil::Frame &cmd) { sendData(ControlUtil::toList(cmd)); }
    [[nodiscard]] static bool isConnect();
    /// Stops scanning, drops the link and forgets it; `done` runs at the end. Idempotent.
    static void disconnect(Callback done = {});

    /// The service that takes commands and delivers states: the last one that is not a Bluetooth
    /// SIG standard service (0x18xx).
    [[nodiscard]] static const plugins::BleService *vehicleService();

private:
    static inline BleDataHandler s_onData;

    static void onScanResults(const QList<plugins::BleScanResult> &results);
    static void onConnectionState(plugins::BleConnectionState state);
    static void wireCharacteristics(qsizetype index, quint64 generation, Callback done);
    static void callOnDisconnect();
};

} // namespace app
