#pragma once

#include "drive/mqtt_message_queue.h"
#include "mqtt/mqtt_client.h"

#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

namespace app {

Q_DECLARE_LOGGING_CATEGORY(RemoteControlLog)

/// The MQTT topics of one vehicle. The number is the vehicle's id + 5 in decimal, padded on the
/// left with "0" to at least three characters: vehicle 7 → "012", 995 → "1000".
struct RemoteControlTopics
{
    QString command; ///< app → vehicle, QoS 0: the encoded commands
    QString state;   ///< vehicle → app, QoS 1: the vehicle's JSON state
    QString safety;  ///< formed with the others, never used

    static QString number(qint64 vehicleId);
    static RemoteControlTopics forVehicle(qint64 vehicleId);
};

/// The cellular link of one drive: configures and connects the shared MQTT client, keeps it
/// connected while automatic reconnection is on (failed attempts are retried kRetryDelay apart),
/// subscribes to the vehicle's state on every connection it makes, and sends the commands through
/// the outgoing queue. The control loop gives it two hooks: restart the 100 ms ticks (from 0)
/// once a connection attempt succeeds, and stop them when the connection is lost.
class RemoteControlLink : public QObject
{
    Q_OBJECT
public:
    /// How long a command may wait in the outgoing queue.
    static constexpr std::chrono::milliseconds kQueueTimeout{30};
    /// Pause before a new attempt after a failed one or a reported disconnection.
    static constexpr std::chrono::milliseconds kRetryDelay{1000};
    static constexpr std::chrono::seconds kKeepAlive{20};

    RemoteControlLink(mqtt::MqttClient *client, qint64 vehicleId, QObject *parent = nullptr);

    void setTickHooks(std::function<void()> restartTicks, std::function<void()> cancelTicks);

    /// Configures the client for the user and starts connecting; does not wait.
    void initClient(qint64 userId);
    /// One connection attempt; on success the ticks restart and the state topic is subscribed,
    /// on failure the client is disconnected once, which (with automatic reconnection on) leads
    /// to the next attempt.
    void connect();
    void onDisconnected(bool solicited);
    void onConnected();
    void onSubscribed(const QString &topic);

    /// Sends one encoded command on the command topic through the queue.
    void send(const QByteArray &command);

    [[nodiscard]] const RemoteControlTopics &topics() const { return m_topics; }
    [[nodiscard]] MqttMessageQueue &messageQueue() { return m_queue; }
    [[nodiscard]] mqtt::MqttClient *client() const { return m_client; }

Q_SIGNALS:
    /// Each delivery of received messages, for the state reader.
    void stateReceived(const QList<mqtt::MqttMessage> &messages);

private:
    void onConnectFinished(mqtt::MqttClient::Error error, const QString &detail);
    void cancelTicks();

    QPointer<mqtt::MqttClient> m_client;
    RemoteControlTopics m_topics;
    MqttMessageQueue m_queue;
    QTimer m_retryTimer;
    QMetaObject::Connection m_pendingAttempt;
    std::function<void()> m_restartTicks;
    std::function<void()> m_cancelTicks;
};

} // namespace app
