/*
 * Adapts the page's MQTT client to the small interface the control loop uses. start() forwards
 * connection changes and state payloads to the loop's callbacks, send() refuses commands while
 * disconnected, and close() ends it all for good. m_closed is set once and silences both
 * directions.
 */
#include "drive/remote_control_transport.h"

#include "mqtt/mqtt_client.h"

namespace app {

MqttRemoteControlTransport::MqttRemoteControlTransport(mqtt::MqttClient *client, qint64 vehicleId)
    : m_link(client, vehicleId)
{
}

MqttRemoteControlTransport::~MqttRemoteControlTransport() = default;

void MqttRemoteControlTransport::start(qint64 userId, Callbacks callbacks)
{
    m_callbacks = std::move(callbacks);
    m_link.setTickHooks(
        [this] {
            // A connection that completes after close() is not reported, so the loop cannot start
            // again.
            if (!m_closed && m_callbacks.connected)
                m_callbacks.connected();
        },
        [this] {
            if (!m_closed && m_callbacks.lost)
                m_callbacks.lost();
        });
    QObject::connect(&m_link, &RemoteControlLink::stateReceived, &m_link,
                     [this](const QList<mqtt::MqttMessage> &messages) {
                         if (m_closed || !m_callbacks.states)
                             return;
                         QList<QByteArray> payloads;
                         payloads.reserve(messages.size());
                         for (const auto &message : messages)
                             payloads.append(message.payload);
                         m_callbacks.states(payloads);
                     });
    // Comes last, so that the hooks and the state handler are in place before connecting begins.
    m_link.initClient(userId);
}

bool MqttRemoteControlTransport::isConnected() const
{
    const mqtt::MqttClient *client = m_link.client();
    return !m_closed && client && client->connectionState() == mqtt::MqttClient::State::Connected;
}

bool MqttRemoteControlTransport::send(const QByteArray &command)
{
    if (!isConnected()) {
        // Queued, it would wait out its time-out unsent; the tick goes on without it.
        return false;
    }
    m_link.send(command);
    // True means handed to the link, not that the vehicle has received it.
    return true;
}

void MqttRemoteControlTransport::close()
{
    if (m_closed)
        return;
    // Set before disconnecting, so that the disconnection is not passed on as a lost link. Without
    // a client, this flag is all that changes.
    m_closed = true;
    if (mqtt::MqttClient *client = m_link.client()) {
        client->setAutoReconnect(false);
        // Writes what is queued (the stop just published) before DISCONNECT.
        client->disconnectFromBroker();
    }
}

} // namespace app
