#pragma once

#include "mqtt/mqtt_client.h"
#include "support/mosquitto_broker.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace mqtt_test {

constexpr int kWaitMs = 5000;

/// Settings of a client of the test broker.
inline mqtt::MqttClientSettings settingsFor(const MosquittoBroker &broker, const QString &clientId,
                                            std::optional<mqtt::MqttWill> will = {})
{
    mqtt::MqttClientSettings settings;
    settings.host = MosquittoBroker::host();
    settings.port = broker.port();
    settings.clientId = clientId;
    settings.will = std::move(will);
    return settings;
}

/// A client connected to the broker (or null, with a test failure, when it did not connect).
inline std::unique_ptr<mqtt::MqttClient> connectedClient(const mqtt::MqttClientSettings &settings)
{
    auto client = std::make_unique<mqtt::MqttClient>();
    client->setSettings(settings);
    QSignalSpy finished(client.get(), &mqtt::MqttClient::connectFinished);
    client->connectToBroker();
    if (!finished.wait(kWaitMs)
        || finished.first().at(0).value<mqtt::MqttClient::Error>() != mqtt::MqttClient::Error::None) {
        ADD_FAILURE() << "client " << settings.clientId.toStdString() << " did not connect";
        return nullptr;
    }
    return client;
}

/// A connected client subscribed to the topic, recording every message it receives.
struct Listener
{
    std::unique_ptr<mqtt::MqttClient> client;
    QList<mqtt::MqttMessage> messages;

    bool start(const MosquittoBroker &broker, const QString &topic, int qos = 1)
    {
        client = connectedClient(settingsFor(broker, QStringLiteral("listener-") + topic));
        if (!client)
            return false;
        QObject::connect(client.get(), &mqtt::MqttClient::messagesReceived,
                         [this](const QList<mqtt::MqttMessage> &batch) { messages += batch; });
        QSignalSpy subscribed(client.get(), &mqtt::MqttClient::subscribed);
        if (client->subscribe(topic, qos) != mqtt::MqttClient::Error::None)
            return false;
        return subscribed.wait(kWaitMs);
    }
};

} // namespace mqtt_test
