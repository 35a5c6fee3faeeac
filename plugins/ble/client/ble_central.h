#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace plugins {

/// One result of a scan: the device's handle and its advertised name as heard.
struct BleScanResult
{
    QString deviceId;
    QString name;
};

/// A characteristic with its property flags.
struct BleCharacteristic
{
    QString uuid;
    bool read = false;
    bool write = false;
    bool writeWithoutResponse = false;
    bool notify = false;
    bool indicate = false;
};

/// A discovered service and its characteristics, in discovery order.
struct BleService
{
    QString uuid;
    QList<BleCharacteristic> characteristics;
};

enum class BleConnectionState { disconnected, connected };

/// A stream subscription of the central; cancelling it (or destroying it) stops the deliveries.
class BleSubscription
{
public:
    BleSubscription() = default;
    explicit BleSubscription(std::shared_ptr<QObject> receiver)
        : m_receiver(std::move(receiver))
    {
    }
    void cancel() { m_receiver.reset(); }
    [[nodiscard]] bool isActive() const { return m_receiver != nullptr; }

private:
    std::shared_ptr<QObject> m_receiver;
};

/// The Bluetooth LE central (channel "bootvane/ble"), typed. Every callback runs on the UI thread,
/// and not at all once `context` is gone. `error` is empty on success.
class BleCentral
{
public:
    using Done = std::function<void(const QString &error)>;

    /// The adapter's state now, then every change ("on", "off", ...).
    [[nodiscard]] static BleSubscription adapterStates(QObject *context,
                                                       std::function<void(const QString &state)> onState);
    /// Each event carries every result of the current scan, the one heard last at the end.
    [[nodiscard]] static BleSubscription
    scanResults(QObject *context, std::function<void(const QList<BleScanResult> &results)> onResults);
    /// Starts a scan without filters, ending after `timeoutMs`.
    static void startScan(int timeoutMs, QObject *context, Done done);
    static void stopScan(QObject *context, Done done);

    /// The device's connection state now, then every change.
    [[nodiscard]] static BleSubscription connectionStates(const QString &deviceId, QObject *context,
                                                          std::function<void(BleConnectionState state)> onState);
    static void connect(const QString &deviceId, int timeoutMs, QObject *context, Done done);
    /// Whether the device is connected, as its last reported connection state says.
    [[nodiscard]] static bool isConnected(const QString &deviceId);
    static void discoverServices(const QString &deviceId, QObject *context,
                                 std::function<void(const QString &error, const QList<BleService> &services)> done);
    static void setNotify(const QString &deviceId, const QString &service, const QString &characteristic, bool enable,
                          QObject *context, Done done);
    /// Values notified on one characteristic.
    [[nodiscard]] static BleSubscription values(const QString &deviceId, const QString &service,
                                                const QString &characteristic, QObject *context,
                                                std::function<void(const QList<quint8> &value)> onValue);
    static void read(const QString &deviceId, const QString &service, const QString &characteristic, QObject *context,
                     std::function<void(const QString &error, const QList<quint8> &value)> done);
    static void write(const QString &deviceId, const QString &service, const QString &characteristic,
                      const QList<quint8> &value, bool withoutResponse, QObject *context = nullptr, Done done = {});
    static void disconnect(const QString &deviceId, QObject *context, Done done);
    /// Central without a service cache answer "unsupported".
    static void clearGattCache(const QString &deviceId, QObject *context = nullptr, Done done = {});

    /// Listens to the central's events again (after the native half was registered anew).
    static void restartEvents();
};

} // namespace plugins
