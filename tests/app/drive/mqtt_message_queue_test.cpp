// The outgoing queue: commands leave at once and in order while connected; while the client is
// not connected they wait, the oldest give way when the queue is full, each expires after its
// time-out, and none of them is sent once the client is back.
#include "link_test_support.h"

#include <QElapsedTimer>
#include <QTest>

using namespace link_test;
using app::MqttMessageQueue;
using app::RemoteControlLink;
using mqtt::MqttClient;

namespace {

const QString kFull = QStringLiteral("Queue full, discarding oldest message");
const QString kTimedOut = QStringLiteral("Message to remote_control_command_012 timed out and will be discarded");

/// Connects the client to the broker; whether the attempt ended in time.
bool connectTo(MqttClient &client, const MosquittoBroker &broker, const QString &clientId)
{
    mqtt::MqttClientSettings settings;
    settings.host = MosquittoBroker::host();
    settings.port = broker.port();
    settings.clientId = clientId;
    client.setSettings(settings);
    QSignalSpy finished(&client, &MqttClient::connectFinished);
    client.connectToBroker();
    return finished.wait(kWaitMs);
}

TEST(MqttMessageQueueTest, CommandsLeaveAtOnceAndInOrderWhileConnected)
{
    MosquittoBroker broker;
    ASSERT_TRUE(broker.start().isEmpty());
    useBroker(broker);
    PrintRecorder prints;
    VehicleSide vehicle;
    ASSERT_TRUE(vehicle.start(broker, QStringLiteral("remote_control_command_012")));
    MqttClient client;
    RemoteControlLink link(&client, 7);
    link.initClient(42);
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.connectionState() == MqttClient::State::Connected; }, kWaitMs));

    link.send("first");
    EXPECT_EQ(link.messageQueue().size(), 0);
    QTest::qWait(100);
    link.send("second");
    EXPECT_EQ(link.messageQueue().size(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return vehicle.received.size() == 2; }, kWaitMs));
    EXPECT_EQ(vehicle.received[0].payload, QByteArray("first"));
    EXPECT_EQ(vehicle.received[1].payload, QByteArray("second"));
    QTest::qWait(2 * int(RemoteControlLink::kQueueTimeout.count()));
    EXPECT_EQ(prints.count(kFull), 0);
    EXPECT_EQ(prints.countStartingWith(QStringLiteral("Message to ")), 0);
}

TEST(MqttMessageQueueTest, WhileNotConnectedMessagesWaitGiveWayAndExpire)
{
    const struct
    {
        const char *name;
        int adds;
        int waitMs; // after the adds
        int sizeAfter;
        int fullPrints;
        int timeoutPrints;
    } cases[] = {
        {"one message expires after its time-out", 1, 80, 0, 0, 1},
        {"a hundred fit", 100, 0, 100, 0, 0},
        {"the hundred-and-first drops the oldest", 101, 0, 100, 1, 0},
        {"every message that stayed expires", 102, 80, 0, 2, 100},
    };
    MosquittoBroker broker;
    ASSERT_TRUE(broker.start().isEmpty());
    VehicleSide vehicle;
    ASSERT_TRUE(vehicle.start(broker, QStringLiteral("remote_control_command_012")));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PrintRecorder prints;
        MqttClient client; // never connected
        MqttMessageQueue queue(&client, RemoteControlLink::kQueueTimeout);
        for (int i = 0; i < c.adds; ++i)
            queue.addMessage(QStringLiteral("remote_control_command_012"), QByteArray::number(i));
        if (c.waitMs > 0)
            QTest::qWait(c.waitMs);
        EXPECT_EQ(queue.size(), c.sizeAfter);
        EXPECT_EQ(prints.count(kFull), c.fullPrints);
        EXPECT_EQ(prints.count(kTimedOut), c.timeoutPrints);

        // Once the client connects, nothing of what waited goes out: the next command is the
        // first to leave.
        ASSERT_TRUE(connectTo(client, broker, QStringLiteral("queue-client")));
        QTest::qWait(2 * int(RemoteControlLink::kQueueTimeout.count()));
        queue.addMessage(QStringLiteral("remote_control_command_012"), "fresh");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vehicle.received.isEmpty(); }, kWaitMs));
        QTest::qWait(100);
        ASSERT_EQ(vehicle.received.size(), 1);
        EXPECT_EQ(vehicle.received[0].payload, QByteArray("fresh"));
        vehicle.received.clear();
        client.disconnectFromBroker();
    }
}

} // namespace

namespace {

TEST(MqttMessageQueueTest, AMessagePastItsTimeOutIsNeverSentEvenBeforeItsTimerRuns)
{
    // A busy thread runs the expiry timer late: the message is stale all the same, and a command
    // queued after it must not be held back behind it.
    constexpr std::chrono::milliseconds kTimeout(300);
    MosquittoBroker broker;
    ASSERT_TRUE(broker.start().isEmpty());
    VehicleSide vehicle;
    ASSERT_TRUE(vehicle.start(broker, QStringLiteral("remote_control_command_012")));
    MqttClient client; // not connected yet
    MqttMessageQueue queue(&client, kTimeout);
    QElapsedTimer sinceQueued;
    sinceQueued.start();
    queue.addMessage(QStringLiteral("remote_control_command_012"), "stale");

    ASSERT_TRUE(connectTo(client, broker, QStringLiteral("queue-client-late-timer")));
    // Busy past the time-out without running events, so the expiry timer has had no chance.
    while (sinceQueued.elapsed() <= kTimeout.count() + 20) {}
    queue.addMessage(QStringLiteral("remote_control_command_012"), "fresh");
    EXPECT_EQ(queue.size(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vehicle.received.isEmpty(); }, kWaitMs));
    QTest::qWait(100);
    ASSERT_EQ(vehicle.received.size(), 1);
    EXPECT_EQ(vehicle.received[0].payload, QByteArray("fresh"));
    client.disconnectFromBroker();
}

} // namespace
