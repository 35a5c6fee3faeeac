#pragma once

#include "ble/native/ble_backend.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QHash>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QObject>
#include <QPointer>

#include <memory>

/// The Bluetooth LE central on the machine's adapter, through QtBluetooth. Without an adapter
/// every operation but the two questions about support reports "unsupported".
class QtBleBackend : public QObject, public BleBackend
{
public:
    QtBleBackend();
    ~QtBleBackend() override;
    void handle(const QString &method, const QVariantMap &arguments, Reply reply) override;

private:
    struct Link;

    void startScan(int timeoutMs, const Reply &reply);
    void stopScan();
    void connectDevice(const QString &deviceId, int timeoutMs, const Reply &reply);
    void discover(const QString &id, Link &link, const Reply &reply);
    QLowEnergyService *service(const QString &deviceId, const QString &uuid, QBluetoothUuid *characteristic,
                               const QString &characteristicUuid, QString *error) const;
    void onDiscovered(const QBluetoothDeviceInfo &info);

    std::unique_ptr<QBluetoothDeviceDiscoveryAgent> m_agent;
    QList<QBluetoothDeviceInfo> m_results; // the one heard last at the end
    QHash<QString, std::shared_ptr<Link>> m_links;
};
