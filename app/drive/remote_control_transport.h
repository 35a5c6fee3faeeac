#pragma once

#include "drive/remote_control_link.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace mqtt {
class MqttClient;
}

namespace app {

/// What the cellular control loop needs of its link to the vehicle: start connecting, send one
/// encoded command, and end the link for good. The MQTT link is the real one; tests put a
/// recording transport in its place to run the loop in virtual time.
class RemoteControlTransport
{
public:
    struct Callbacks
    {
        /// A connection attempt succeeded: the ticks start again from 0.
        std::function<void()> connected;
        /// The connection was lost and a new attempt follows: the ticks stop.
        std::function<void()> lost;
        /// One delivery of state payloads, in arrival order.
        std::function<void(const QList<QByteArray> &payloads)> states;
    };

    virtual ~RemoteControlTransport() = default;

    [[nodiscard]] virtual RemoteControlTopics topics() const = 0;
    /// Configures the link for the user and starts connecting; does not wait.
    virtual void start(qint64 userId, Callbacks callbacks) = 0;
    /// Hands one command to the link; false when it cannot go out now (not connected).
    virtual bool send(const QByteArray &command) = 0;
    /// Automatic reconnection off, then disconnects after what was sent has gone out. Idempotent;
    /// nothing is sent after it.
    virtual void close() = 0;
    [[nodiscard]] virtual bool isClosed() const = 0;
    /// The link could carry a command now.
    [[nodiscard]] virtual bool isConnected() const = 0;
};

/// The cellular transport: the MQTT client of the page (not owned) behind a RemoteControlLink.
class MqttRemoteControlTransport final : public RemoteControlTransport
{
public:
    MqttRemoteControlTransport(mqtt::MqttClient *client, qint64 vehicleId);
    ~MqttRemoteControlTransport() override;

    [[nodiscard]] RemoteControlTopics topics() const override { return m_link.topics(); }
    void start(qint64 userId, Callbacks callbacks) override;
    bool send(const QByteArray &command) override;
    void close() override;
    [[nodiscard]] bool isClosed() const override { return m_closed; }
    [[nodiscard]] bool isConnected() const override;

private:
    RemoteControlLink m_link;
    Callbacks m_callbacks;
    bool m_closed = false;
};

} // namespace app
