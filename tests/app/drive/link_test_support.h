/*
 * Lets tests run the MQTT code against a real broker and see both ends of it. useBroker() points
 * the app's settings at that broker, VehicleSide connects a second client that collects what
 * arrives on one topic, and PrintRecorder captures the log lines of the code under test. The
 * broker must be running before either of the first two is used, and only one PrintRecorder may
 * exist at a time because its handler finds it through a static pointer.
 */
#pragma once

#include "drive/remote_control_link.h"
#include "mqtt/mqtt_client.h"
#include "support/mosquitto_broker.h"

#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace link_test {

constexpr int kWaitMs = 5000;

/// Records what the remote-control code prints, for the length of a test.
class PrintRecorder
{
public:
    PrintRecorder()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&PrintRecorder::handle);
    }
    ~PrintRecorder()
    {
        // The old handler goes back in before the pointer is cleared, since handle() drops
        // messages while the pointer is null.
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    PrintRecorder(const PrintRecorder &) = delete;
    PrintRecorder &operator=(const PrintRecorder &) = delete;

    [[nodiscard]] const QStringList &lines() const { return m_lines; }
    [[nodiscard]] qsizetype count(const QString &line) const { return m_lines.count(line); }
    [[nodiscard]] qsizetype countStartingWith(const QString &prefix) const
    {
        return std::count_if(m_lines.begin(), m_lines.end(), [&](const QString &l) { return l.startsWith(prefix); });
    }
    void clear() { m_lines.clear(); }

private:
    // Static because Qt takes a plain function pointer. Lines of the one category are kept and not
    // printed; others go on to the previous handler.
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (s_current && qstrcmp(context.category, "app.remotecontrol") == 0)
            s_current->m_lines.append(message);
        else if (s_current && s_current->m_previous)
            s_current->m_previous(type, context, message);
    }

    static inline PrintRecorder *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};

/// The vehicle's side of the broker: subscribed to a topic, recording what arrives, and able to
/// publish its state.
struct VehicleSide
{
    std::unique_ptr<mqtt::MqttClient> client;
    QList<mqtt::MqttMessage> received;

    bool start(const MosquittoBroker &broker, const QString &topic)
    {
        client = std::make_unique<mqtt::MqttClient>();
        mqtt::MqttClientSettings settings;
        settings.host = MosquittoBroker::host();
        settings.port = broker.port();
        // MQTT brokers drop an older connection when its client id is used again, so two vehicles
        // on one broker need different topics.
        settings.clientId = QStringLiteral("vehicle-") + topic;
        client->setSettings(settings);
        QSignalSpy finished(client.get(), &mqtt::MqttClient::connectFinished);
        client->connectToBroker();
        // A failed attempt can finish too, so the state is checked as well as the signal.
        if (!finished.wait(kWaitMs) || client->connectionState() != mqtt::MqttClient::State::Connected)
            return false;
        // Connected before subscribing, so the first message is not missed. The lambda keeps this
        // object's address, so it must not be moved after start().
        QObject::connect(client.get(), &mqtt::MqttClient::messagesReceived,
                         [this](const QList<mqtt::MqttMessage> &batch) { received += batch; });
        QSignalSpy subscribed(client.get(), &mqtt::MqttClient::subscribed);
        client->subscribe(topic, 0);
        return subscribed.wait(kWaitMs);
    }
};

/// Points the app's broker setting at the test broker.
inline void useBroker(const MosquittoBroker &broker)
{
    // The variables hold for the whole process and stay set after the test, until the next call
    // replaces them.
    qputenv("BOOTVANE_MQTT_HOST", MosquittoBroker::host().toUtf8());
    qputenv("BOOTVANE_MQTT_PORT", QByteArray::number(broker.port()));
}

} // namespace link_test
