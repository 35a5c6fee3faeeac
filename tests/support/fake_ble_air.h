#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QWebSocket>
#include <QWebSocketServer>

#include <memory>

/// A small scripted Bluetooth LE air on a free loopback port, speaking the station simulator's
/// air protocol (JSON requests with "op"/"id", replies with "ok", events with "event"). Nothing
/// happens by itself: the test sends scan events, values and drops, and reads what the central
/// asked for. For the exact edge cases the simulated vehicles do not produce on their own.
class FakeBleAir : public QObject
{
public:
    struct Characteristic
    {
        QString uuid;
        bool read = false;
        bool write = false;
        bool writeWithoutResponse = false;
        bool notify = false;
        QList<quint8> value;
    };
    struct Service
    {
        QString uuid;
        QList<Characteristic> characteristics;
    };
    struct Device
    {
        QString id;
        QList<Service> services;
        /// false: connecting fails with "timeout".
        bool connectable = true;
    };

    ~FakeBleAir() override;
    /// Listens on a free port; false when it could not.
    bool start();
    [[nodiscard]] QString url() const;

    void addDevice(const Device &device);
    /// "on", "off", ...: answered to "adapterState" and pushed to every central.
    void setAdapterState(const QString &state);
    /// One scan event with these (deviceId, name) results, in this order.
    void sendScanResults(const QList<std::pair<QString, QString>> &results);
    void sendValue(const QString &deviceId, const QString &service, const QString &characteristic,
                   const QList<quint8> &value);
    /// The link goes down without being asked.
    void dropLink(const QString &deviceId);
    /// When false, a requested disconnect is answered without a "disconnected" event first (a
    /// drop the central never reports).
    void setReportDisconnect(bool report) { m_reportDisconnect = report; }

    /// Every request received, oldest first.
    [[nodiscard]] const QList<QJsonObject> &requests() const { return m_requests; }
    [[nodiscard]] QList<QJsonObject> requests(const QString &op) const;
    [[nodiscard]] bool isConnected(const QString &deviceId) const { return m_connected.contains(deviceId); }
    [[nodiscard]] bool isScanning() const { return m_scanning; }

    static QJsonArray bytes(const QList<quint8> &value);
    /// The standard 128-bit form of a 16-bit Bluetooth SIG UUID.
    static QString sigUuid(quint16 shortUuid);

private:
    void onRequest(QWebSocket *socket, const QString &text);
    void sendEvent(const QJsonObject &event);
    const Characteristic *find(const QString &deviceId, const QString &service, const QString &characteristic) const;

    std::unique_ptr<QWebSocketServer> m_server;
    QList<QWebSocket *> m_sockets;
    QList<Device> m_devices;
    QList<QJsonObject> m_requests;
    QStringList m_connected;
    QString m_adapterState = QStringLiteral("on");
    bool m_scanning = false;
    bool m_reportDisconnect = true;
};
