#pragma once

#include "ble/native/ble_backend.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <QWebSocket>

/// The Bluetooth LE central as a client of the station simulator's Bluetooth air (a WebSocket
/// speaking JSON requests, replies and events). It reports exactly what the air says and
/// forwards every request; the vehicles' behaviour lives in the simulator.
class SimBleBackend : public QObject, public BleBackend
{
public:
    explicit SimBleBackend(QUrl url);
    ~SimBleBackend() override;
    void handle(const QString &method, const QVariantMap &arguments, Reply reply) override;

private:
    void open();
    void onText(const QString &text);
    void onClosed();

    QUrl m_url;
    QWebSocket m_socket;
    qint64 m_nextId = 1;
    QHash<qint64, std::pair<QString, Reply>> m_pending;
    QList<QString> m_unsent;
    QSet<QString> m_connected;
};
