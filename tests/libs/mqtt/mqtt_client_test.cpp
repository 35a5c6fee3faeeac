// The MQTT client against the Debian mosquitto broker: delivery both ways, the will, solicited
// and unsolicited disconnections, automatic reconnection across a broker restart, and refusals
// while not connected.
#include "mqtt_test_util.h"
#include "support/stalled_listener.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace mqtt_test;
using mqtt::MqttClient;
using mqtt::MqttWill;
using Error = mqtt::MqttClient::Error;

namespace {

// Each test gets its own fixture object and so its own broker, which lets a test kill or restart
// the broker without touching the others. The tests attach signal spies, act on the client, let
// the Qt event loop run until the expected signals or messages arrive, and then check counts and
// arguments.
class MqttClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // start() reports failure as text and success as an empty string. A fatal failure in SetUp
        // makes GoogleTest skip the test body, so no test runs against a broker that did not
        // start.
        const QString problem = broker.start();
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    }

    MosquittoBroker broker;
};

TEST_F(MqttClientTest, PublishedBytesReachASubscriberInOrder)
{
    Listener listener;
    // start() returns only after the subscription is confirmed. Publishing earlier could lose a
    // QoS 0 message, since nobody would be subscribed yet.
    ASSERT_TRUE(listener.start(broker, QStringLiteral("remote_control_command_012"), 0));
    auto sender = connectedClient(settingsFor(broker, QStringLiteral("sender")));
    ASSERT_TRUE(sender);
    // The explicit length matters: built from the bare literal, the array would stop at the first
    // zero byte and be empty.
    const QByteArray zeros("\x00\x01\x00", 3); // binary payloads pass unchanged
    EXPECT_EQ(sender->publish(QStringLiteral("remote_control_command_012"), zeros, 0), Error::None);
    EXPECT_EQ(sender->publish(QStringLiteral("remote_control_command_012"), "second", 0), Error::None);
    EXPECT_EQ(sender->publish(QStringLiteral("other_topic"), "not for the listener", 0), Error::None);
    // The wait accepts two or more, so a surplus message does not turn into a timeout. The 100 ms
    // after it gives a wrongly delivered "other_topic" message time to show up before the exact
    // count is checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return listener.messages.size() >= 2; }, kWaitMs));
    QTest::qWait(100);
    ASSERT_EQ(listener.messages.size(), 2);
    EXPECT_EQ(listener.messages[0].topic, QStringLiteral("remote_control_command_012"));
    EXPECT_EQ(listener.messages[0].payload, zeros);
    EXPECT_EQ(listener.messages[1].payload, QByteArray("second"));
}

TEST_F(MqttClientTest, ConnectFailsWithASocketErrorWhereNoBrokerListens)
{
    // Read while the broker still runs and put over the value that settingsFor() reads after the
    // kill, so the attempt goes to the port the broker has just left.
    const quint16 port = broker.port();
    broker.kill();
    MqttClient client;
    mqtt::MqttClientSettings settings = settingsFor(broker, QStringLiteral("nobody-home"));
    settings.port = port;
    client.setSettings(settings);
    // The spies must exist before the attempt starts. wait() counts only emissions made while it
    // runs, so the test also relies on connectFinished coming from the event loop, not from inside
    // connectToBroker().
    QSignalSpy finished(&client, &MqttClient::connectFinished);
    QSignalSpy disconnected(&client, &MqttClient::disconnected);
    client.connectToBroker();
    ASSERT_TRUE(finished.wait(kWaitMs));
    EXPECT_EQ(finished.first().at(0).value<Error>(), Error::SocketError);
    EXPECT_EQ(client.connectionState(), MqttClient::State::Disconnected);
    EXPECT_EQ(client.publish(QStringLiteral("t"), "x", 0), Error::NotConnected);
    EXPECT_EQ(client.subscribe(QStringLiteral("t"), 1), Error::NotConnected);
    EXPECT_TRUE(disconnected.isEmpty()); // a failed attempt is not a disconnection
}

TEST_F(MqttClientTest, AnAttemptStuckInTheHandshakeEndsAfterTheConnectTimeout)
{
    StalledListener stalled;
    ASSERT_TRUE(stalled.isValid());
    MqttClient client;
    mqtt::MqttClientSettings settings = settingsFor(broker, QStringLiteral("stuck"));
    settings.port = stalled.port();
    client.setSettings(settings);
    QSignalSpy finished(&client, &MqttClient::connectFinished);
    client.connectToBroker();
    // The limit follows the client's own timeout constant, with 2000 ms of slack, so changing the
    // constant does not break the test. Running out of time is reported with the same SocketError
    // as a refused connection.
    ASSERT_TRUE(finished.wait(int(MqttClient::kConnectTimeout.count()) + 2000));
    EXPECT_EQ(finished.first().at(0).value<Error>(), Error::SocketError);
    EXPECT_EQ(client.connectionState(), MqttClient::State::Disconnected);
}

TEST_F(MqttClientTest, HostNamesAreResolvedBeforeConnecting)
{
    mqtt::MqttClientSettings settings = settingsFor(broker, QStringLiteral("by-name"));
    // Replaces the host that settingsFor() filled in with a name that has to be looked up.
    // connectedClient() returns null if the attempt fails, which is what the check below tests.
    settings.host = QStringLiteral("localhost");
    EXPECT_TRUE(connectedClient(settings));
}

TEST_F(MqttClientTest, PublishWhileDisconnectedIsRefusedAndNeverSentLater)
{
    Listener listener;
    ASSERT_TRUE(listener.start(broker, QStringLiteral("cmd")));
    auto sender = connectedClient(settingsFor(broker, QStringLiteral("sender")));
    ASSERT_TRUE(sender);
    sender->disconnectFromBroker();
    // No event loop runs between the disconnection and this call, so the client must already count
    // as not connected when disconnectFromBroker() returns.
    EXPECT_EQ(sender->publish(QStringLiteral("cmd"), "stale", 0), Error::NotConnected);
    QSignalSpy finished(sender.get(), &MqttClient::connectFinished);
    sender->connectToBroker();
    ASSERT_TRUE(finished.wait(kWaitMs));
    EXPECT_EQ(sender->publish(QStringLiteral("cmd"), "fresh", 0), Error::None);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !listener.messages.isEmpty(); }, kWaitMs));
    // Had the refused message been queued, it would be sent on the new connection, giving a second
    // entry or "stale" in first place. The pause leaves time for that.
    QTest::qWait(100);
    ASSERT_EQ(listener.messages.size(), 1);
    EXPECT_EQ(listener.messages[0].payload, QByteArray("fresh"));
}

TEST_F(MqttClientTest, LastPublishBeforeDisconnectArrivesAndNoWillFollows)
{
    Listener commands;
    ASSERT_TRUE(commands.start(broker, QStringLiteral("cmd"), 0));
    // Listener derives its client id from the topic, so these two are "listener-cmd" and
    // "listener-willtopic". Two listeners on one topic would share an id, and an MQTT broker drops
    // the older connection when an id is reused.
    Listener wills;
    ASSERT_TRUE(wills.start(broker, QStringLiteral("willtopic")));
    auto sender = connectedClient(settingsFor(broker, QStringLiteral("stopper"),
                                              MqttWill{QStringLiteral("willtopic"), "My Will message", 1, false}));
    ASSERT_TRUE(sender);
    QSignalSpy disconnected(sender.get(), &MqttClient::disconnected);
    // A burst bigger than one socket write, then the stop, then at once the disconnection.
    const QByteArray bulk(200, 'x');
    // 200 payloads of 200 bytes make 40000 bytes, and the "stop" after them makes 201 messages,
    // the count awaited below.
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(sender->publish(QStringLiteral("cmd"), bulk, 0), Error::None);
    ASSERT_EQ(sender->publish(QStringLiteral("cmd"), "stop", 0), Error::None);
    sender->disconnectFromBroker();
    // Checked without running the event loop, so the signal has to be emitted inside
    // disconnectFromBroker(). Its argument is true for a disconnection the caller asked for.
    ASSERT_EQ(disconnected.size(), 1);
    EXPECT_TRUE(disconnected.first().at(0).toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] { return commands.messages.size() == 201; }, kWaitMs));
    EXPECT_EQ(commands.messages.last().payload, QByteArray("stop"));
    // A broker publishes the will when a connection ends without a DISCONNECT packet. This pause
    // gives such a message time to arrive before its absence is checked.
    QTest::qWait(300);
    EXPECT_TRUE(wills.messages.isEmpty());
}

TEST_F(MqttClientTest, AClientThatVanishesLeavesItsWillOnTheBroker)
{
    Listener wills;
    ASSERT_TRUE(wills.start(broker, QStringLiteral("willtopic")));
    auto doomed = connectedClient(settingsFor(broker, QStringLiteral("doomed"),
                                              MqttWill{QStringLiteral("willtopic"), "My Will message", 1, false}));
    ASSERT_TRUE(doomed);
    doomed.reset(); // no DISCONNECT: the socket just closes
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wills.messages.isEmpty(); }, kWaitMs));
    EXPECT_EQ(wills.messages[0].topic, QStringLiteral("willtopic"));
    EXPECT_EQ(wills.messages[0].payload, QByteArray("My Will message"));
}

TEST_F(MqttClientTest, AutomaticReconnectionSurvivesABrokerRestartAndRenewsSubscriptions)
{
    auto client = connectedClient(settingsFor(broker, QStringLiteral("survivor")));
    ASSERT_TRUE(client);
    client->setAutoReconnect(true);
    QList<mqtt::MqttMessage> received;
    QObject::connect(client.get(), &MqttClient::messagesReceived,
                     [&](const QList<mqtt::MqttMessage> &batch) { received += batch; });
    QSignalSpy subscribed(client.get(), &MqttClient::subscribed);
    // Created after the first connection, this spy counts reconnections only, while the one for
    // subscribed also sees the explicit subscribe below. After the restart the expected sizes are
    // therefore 1 and 2.
    QSignalSpy connected(client.get(), &MqttClient::connected);
    QSignalSpy disconnected(client.get(), &MqttClient::disconnected);
    ASSERT_EQ(client->subscribe(QStringLiteral("state"), 1), Error::None);
    ASSERT_TRUE(subscribed.wait(kWaitMs));

    broker.kill();
    // Waits for any state other than Connected, because with automatic reconnection on the client
    // may already be trying again instead of resting in Disconnected.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->connectionState() != MqttClient::State::Connected; }, kWaitMs));
    QTest::qWait(1500); // at least one failed automatic attempt while the broker is away
    // The client retries with the settings it already has, so the broker must come back on the
    // same port.
    const QString problem = broker.restart();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return connected.size() == 1 && subscribed.size() == 2; }, kWaitMs));
    EXPECT_EQ(subscribed.last().at(0).toString(), QStringLiteral("state"));
    EXPECT_TRUE(disconnected.isEmpty()); // the drop was handled by the client itself

    auto vehicle = connectedClient(settingsFor(broker, QStringLiteral("vehicle")));
    ASSERT_TRUE(vehicle);
    // The test subscribes just once, before the restart, so the arrival of this message depends on
    // the client having renewed the subscription.
    ASSERT_EQ(vehicle->publish(QStringLiteral("state"), "{}", 1), Error::None);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, kWaitMs));
    EXPECT_EQ(received[0].payload, QByteArray("{}"));
}

TEST_F(MqttClientTest, ADropWithoutAutomaticReconnectionIsReportedUnsolicited)
{
    auto client = connectedClient(settingsFor(broker, QStringLiteral("dropped")));
    ASSERT_TRUE(client);
    // setAutoReconnect() is not called here, so the test relies on reconnection being off by
    // default. The drop then reaches the caller, with false as the argument because nobody asked
    // for it.
    QSignalSpy disconnected(client.get(), &MqttClient::disconnected);
    broker.kill();
    ASSERT_TRUE(disconnected.wait(kWaitMs));
    EXPECT_FALSE(disconnected.first().at(0).toBool());
    EXPECT_EQ(client->connectionState(), MqttClient::State::Disconnected);
}

TEST_F(MqttClientTest, SwitchingAutomaticReconnectionOffEndsRetriesAtOnce)
{
    auto client = connectedClient(settingsFor(broker, QStringLiteral("quitter")));
    ASSERT_TRUE(client);
    client->setAutoReconnect(true);
    QSignalSpy connected(client.get(), &MqttClient::connected);
    QSignalSpy disconnected(client.get(), &MqttClient::disconnected);
    broker.kill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->connectionState() != MqttClient::State::Connected; }, kWaitMs));
    // The broker has to be reachable again. Otherwise a retry that was not cancelled would fail
    // unnoticed, and the empty connected spy would prove nothing.
    ASSERT_TRUE(broker.restart().isEmpty());
    // The retry is pending (1 s after the drop); switching off cancels it, and the disconnection
    // that ends the drive is reported once.
    client->setAutoReconnect(false);
    client->disconnectFromBroker();
    // Covers two retry periods plus 200 ms, 2200 ms for a delay of 1 s, so a surviving retry would
    // have had time to connect.
    QTest::qWait(2 * int(MqttClient::kReconnectDelay.count()) + 200);
    EXPECT_TRUE(connected.isEmpty());
    ASSERT_EQ(disconnected.size(), 1);
    EXPECT_TRUE(disconnected.first().at(0).toBool());
    EXPECT_EQ(client->connectionState(), MqttClient::State::Disconnected);
}

TEST_F(MqttClientTest, AClientDeletedFromItsOwnSignalIsSafeAndSilent)
{
    // Ownership is released because the slot below deletes the client; a unique_ptr would delete
    // it a second time.
    auto *client = connectedClient(settingsFor(broker, QStringLiteral("self-deleting"))).release();
    ASSERT_TRUE(client);
    QPointer<MqttClient> watch(client);
    int deliveries = 0;
    QObject::connect(client, &MqttClient::messagesReceived, [&](const QList<mqtt::MqttMessage> &) {
        ++deliveries;
        // Runs while the client is still emitting messagesReceived, so the client must not touch
        // its own members once the emission returns.
        delete client;
    });
    QSignalSpy subscribed(client, &MqttClient::subscribed);
    ASSERT_EQ(client->subscribe(QStringLiteral("s"), 1), Error::None);
    ASSERT_TRUE(subscribed.wait(kWaitMs));
    auto vehicle = connectedClient(settingsFor(broker, QStringLiteral("vehicle")));
    ASSERT_TRUE(vehicle);
    // Several messages keep more input coming after the first delivery. The counter counts
    // signals, not messages, as one batch may carry several, and it must stay at 1 once the client
    // is gone.
    for (int i = 0; i < 5; ++i)
        vehicle->publish(QStringLiteral("s"), "x", 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.isNull(); }, kWaitMs));
    QTest::qWait(200);
    EXPECT_EQ(deliveries, 1);
}

} // namespace
