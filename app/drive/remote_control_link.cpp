/*
 * Keeps one drive's MQTT connection going through signals, without blocking. connect() starts an
 * attempt and onConnectFinished() takes its result: success restarts the ticks and subscribes,
 * while a socket failure disconnects the client, whose disconnected signal leads through
 * onDisconnected() and the retry timer back to connect(). The client's autoReconnect setting
 * decides whether that circle goes on.
 */
#include "drive/remote_control_link.h"

#include "env/app_settings.h"

#include <QDateTime>
#include <QMetaEnum>

namespace app {

Q_LOGGING_CATEGORY(RemoteControlLog, "app.remotecontrol")

namespace {

void print(const QString &text)
{
    qCInfo(RemoteControlLog).noquote() << text;
}

} // namespace

QString RemoteControlTopics::number(qint64 vehicleId)
{
    return QString::number(vehicleId + 5).rightJustified(3, u'0');
}

RemoteControlTopics RemoteControlTopics::forVehicle(qint64 vehicleId)
{
    const QString nnn = number(vehicleId);
    return {QStringLiteral("remote_control_command_") + nnn, QStringLiteral("remote_control_state_") + nnn,
            QStringLiteral("remote_safety_cmd_") + nnn};
}

RemoteControlLink::RemoteControlLink(mqtt::MqttClient *client, qint64 vehicleId, QObject *parent)
    : QObject(parent)
    , m_client(client)
    , m_topics(RemoteControlTopics::forVehicle(vehicleId))
    , m_queue(client, kQueueTimeout)
{
    m_retryTimer.setSingleShot(true);
    m_retryTimer.setInterval(kRetryDelay);
    // Asked again when the timer fires, since the client or the setting may have changed during
    // the pause.
    QObject::connect(&m_retryTimer, &QTimer::timeout, this, [this] {
        if (m_client && m_client->autoReconnect())
            connect();
    });
}

void RemoteControlLink::setTickHooks(std::function<void()> restartTicks, std::function<void()> cancelTicks)
{
    // Either hook may be empty. Set them before initClient(): with a client that is already
    // connected, connect() calls the restart hook before it returns.
    m_restartTicks = std::move(restartTicks);
    m_cancelTicks = std::move(cancelTicks);
}

void RemoteControlLink::initClient(qint64 userId)
{
    if (!m_client)
        return;
    mqtt::MqttClientSettings settings;
    settings.host = AppSettings::mqttBrokerHost();
    settings.port = quint16(AppSettings::mqttBrokerPort());
    settings.keepAlive = kKeepAlive;
    settings.logging = false;
    settings.cleanStart = true;
    // The milliseconds make the id differ from one drive to the next; an MQTT broker closes an
    // older connection when a new one uses the same client id.
    settings.clientId = QStringLiteral("rc_control_%1-%2").arg(userId).arg(QDateTime::currentMSecsSinceEpoch());
    settings.will = mqtt::MqttWill{QStringLiteral("willtopic"), QByteArrayLiteral("My Will message"), 1, false};
    print(QStringLiteral("Mosquitto client connecting...."));
    m_client->setSettings(settings);

    // Call initClient() once per link: these connections add up, and after a second call each slot
    // would run twice per signal.
    QObject::connect(m_client, &mqtt::MqttClient::disconnected, this, &RemoteControlLink::onDisconnected);
    QObject::connect(m_client, &mqtt::MqttClient::connected, this, &RemoteControlLink::onConnected);
    QObject::connect(m_client, &mqtt::MqttClient::subscribed, this, &RemoteControlLink::onSubscribed);
    QObject::connect(m_client, &mqtt::MqttClient::messagesReceived, this, &RemoteControlLink::stateReceived);
    // Leaving the drive switches automatic reconnection off: a retry still waiting must not run.
    QObject::connect(m_client, &mqtt::MqttClient::autoReconnectChanged, this, [this](bool on) {
        if (!on)
            m_retryTimer.stop();
    });
    connect();
}

void RemoteControlLink::connect()
{
    if (!m_client)
        return;
    m_retryTimer.stop();
    switch (m_client->connectionState()) {
    case mqtt::MqttClient::State::Connecting:
        return; // the attempt under way decides
    case mqtt::MqttClient::State::Connected:
        // The shared client may already be connected; no attempt is needed then, but the ticks and
        // the subscription still are.
        onConnectFinished(mqtt::MqttClient::Error::None, {});
        return;
    case mqtt::MqttClient::State::Disconnected:
        break;
    }
    // Removes the handler of an earlier attempt that has not reported, so that one result is not
    // handled twice.
    QObject::disconnect(m_pendingAttempt);
    m_pendingAttempt = QObject::connect(m_client, &mqtt::MqttClient::connectFinished, this,
                                        [this](mqtt::MqttClient::Error error, const QString &detail) {
                                            QObject::disconnect(m_pendingAttempt);
                                            onConnectFinished(error, detail);
                                        });
    m_client->connectToBroker();
}

void RemoteControlLink::onConnectFinished(mqtt::MqttClient::Error error, const QString &detail)
{
    print(QStringLiteral("client.connect()"));
    if (error == mqtt::MqttClient::Error::SocketError) {
        print(QStringLiteral("SocketException --::socket exception - ") + detail);
    } else if (error != mqtt::MqttClient::Error::None && error != mqtt::MqttClient::Error::NotConnected) {
        // Other errors end here, with no disconnection and so no retry from this method;
        // NotConnected goes on to the state check below.
        qCWarning(RemoteControlLog) << "connection attempt ended:" << error << detail;
        return;
    }
    if (m_client->connectionState() == mqtt::MqttClient::State::Connected) {
        if (m_restartTicks)
            m_restartTicks();
        // On every connection this link makes, not only the first: a drive whose first attempt
        // failed would otherwise never hear from its vehicle.
        m_client->subscribe(m_topics.state, 1);
        return;
    }
    print(QStringLiteral("ERROR Mosquitto client connection failed - disconnecting, status is ")
          + QString::fromLatin1(
              QMetaEnum::fromType<mqtt::MqttClient::State>().valueToKey(int(m_client->connectionState()))));
    m_client->disconnectFromBroker();
    // Needed besides onDisconnected(), which stops the ticks only with automatic reconnection on.
    cancelTicks();
}

void RemoteControlLink::onDisconnected(bool solicited)
{
    print(QStringLiteral("连接断开"));
    if (solicited)
        print(QStringLiteral("OnDisconnected callback is solicited, this is correct"));
    // A disconnection this link asked for is retried as well: solicited changes just the log.
    if (m_client && m_client->autoReconnect()) {
        cancelTicks();
        m_retryTimer.start();
    }
}

// Just logs; the ticks and the subscription wait for onConnectFinished().
void RemoteControlLink::onConnected()
{
    print(QStringLiteral("连接成功"));
}

void RemoteControlLink::onSubscribed(const QString &topic)
{
    print(QStringLiteral("订阅成功: ") + topic);
}

void RemoteControlLink::send(const QByteArray &command)
{
    // With the 30 ms time-out, a command held back by a lost connection expires before the next
    // 100 ms tick.
    m_queue.addMessage(m_topics.command, command);
}

void RemoteControlLink::cancelTicks()
{
    if (m_cancelTicks)
        m_cancelTicks();
}

} // namespace app
