// The cellular link against a real mosquitto broker: topics per vehicle, the client's settings,
// connecting when the broker comes late, surviving a broker restart, and ending a drive without
// any further attempt.
#include "link_test_support.h"

#include <QRegularExpression>
#include <QTest>

using namespace link_test;
using app::RemoteControlLink;
using app::RemoteControlTopics;
using mqtt::MqttClient;

namespace {

// Runs a real client and link against a broker that the tests start, kill and restart, and judges
// the outcome by the printed lines in prints, the messages gathered in states and the number of
// times the restart hook ran. A test starts the broker or only reserves its port, calls makeLink,
// then initClient, and waits for the subscription line before it exchanges messages. A VehicleSide
// plays the other end of the topics. The tests run in real time, so they wait for a condition with
// a limit, or for a fixed time to show that nothing more happens.
class RemoteControlLinkTest : public ::testing::Test
{
protected:
    /// A client as the page controller prepares it (automatic reconnection on) and the panel's link.
    void makeLink(qint64 vehicleId)
    {
        useBroker(broker);
        client = std::make_unique<MqttClient>();
        client->setAutoReconnect(true);
        link = std::make_unique<RemoteControlLink>(client.get(), vehicleId);
        link->setTickHooks([this] { ++restarts; }, [this] { ++cancels; });
        QObject::connect(link.get(), &RemoteControlLink::stateReceived,
                         [this](const QList<mqtt::MqttMessage> &batch) { states += batch; });
    }

    // Looks for the printed subscription line of this link's own state topic, because being
    // connected does not yet mean being subscribed. The count covers all lines since the recorder
    // was last cleared, so after a reconnection the caller passes 2.
    bool waitConnectedAndSubscribed(qsizetype subscriptions = 1)
    {
        const QString line = QStringLiteral("订阅成功: ") + link->topics().state;
        return QTest::qWaitFor([&] { return prints.count(line) >= subscriptions; }, kWaitMs);
    }

    /// The vehicle answers on its state topic; true when the link received it.
    bool stateReachesTheLink(const QString &stateTopic)
    {
        VehicleSide vehicle;
        if (!vehicle.start(broker, QStringLiteral("unused")))
            return false;
        // Taken before publishing, so that states gathered earlier cannot satisfy the wait.
        const qsizetype before = states.size();
        vehicle.client->publish(stateTopic, R"({"driving_mode":5})", 1);
        return QTest::qWaitFor([&] { return states.size() > before; }, kWaitMs) && states.last().topic == stateTopic
               && states.last().payload == R"({"driving_mode":5})";
    }

    PrintRecorder prints;
    MosquittoBroker broker;
    std::unique_ptr<MqttClient> client;
    // Holds a raw pointer to the client, so it is declared after it and destroyed first.
    std::unique_ptr<RemoteControlLink> link;
    QList<mqtt::MqttMessage> states;
    int restarts = 0;
    int cancels = 0;
};

// The padding is a minimum width and cuts nothing off: 7 gives 012, 95 gives 100 and 995 gives
// 1000.
TEST_F(RemoteControlLinkTest, TopicsCarryTheVehicleIdPlusFivePaddedToThreeDigits)
{
    ASSERT_TRUE(broker.start().isEmpty());
    const struct
    {
        qint64 id;
        const char *command, *state, *safety;
    } cases[] = {
        {0, "remote_control_command_005", "remote_control_state_005", "remote_safety_cmd_005"},
        {7, "remote_control_command_012", "remote_control_state_012", "remote_safety_cmd_012"},
        {95, "remote_control_command_100", "remote_control_state_100", "remote_safety_cmd_100"},
        {995, "remote_control_command_1000", "remote_control_state_1000", "remote_safety_cmd_1000"},
        {12345, "remote_control_command_12350", "remote_control_state_12350", "remote_safety_cmd_12350"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        const RemoteControlTopics topics = RemoteControlTopics::forVehicle(c.id);
        EXPECT_EQ(topics.safety, QString::fromLatin1(c.safety));
        // A command at QoS 0 reaches the vehicle on its command topic; its state reaches the link.
        VehicleSide vehicle;
        // The vehicle must be listening before the link sends, because the broker does not keep a
        // QoS 0 message for a subscriber that comes later.
        ASSERT_TRUE(vehicle.start(broker, QString::fromLatin1(c.command)));
        makeLink(c.id);
        link->initClient(42);
        ASSERT_TRUE(waitConnectedAndSubscribed());
        link->send(QByteArray("\x0a\x02\x18\x01", 4));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vehicle.received.isEmpty(); }, kWaitMs));
        EXPECT_EQ(vehicle.received[0].payload, QByteArray("\x0a\x02\x18\x01", 4));
        EXPECT_TRUE(stateReachesTheLink(QString::fromLatin1(c.state)));
        prints.clear();
    }
}

TEST_F(RemoteControlLinkTest, ConfiguresTheClientAndConnectsOnce)
{
    ASSERT_TRUE(broker.start().isEmpty());
    makeLink(7);
    link->initClient(42);
    ASSERT_TRUE(waitConnectedAndSubscribed());
    const mqtt::MqttClientSettings &settings = client->settings();
    // The 42 is the value given to initClient; of the part after the dash only its length of 13
    // digits is fixed.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^rc_control_42-[0-9]{13}$")).match(settings.clientId).hasMatch())
        << settings.clientId.toStdString();
    EXPECT_EQ(settings.keepAlive, std::chrono::seconds(20));
    EXPECT_TRUE(settings.cleanStart);
    EXPECT_FALSE(settings.logging);
    ASSERT_TRUE(settings.will.has_value());
    EXPECT_EQ(settings.will->topic, QStringLiteral("willtopic"));
    EXPECT_EQ(settings.will->payload, QByteArray("My Will message"));
    EXPECT_EQ(settings.will->qos, 1);
    EXPECT_FALSE(settings.will->retain);
    // The whole list is compared, so a second attempt or a repeated subscription would fail here.
    // The success line is printed ahead of client.connect().
    EXPECT_EQ(prints.lines(),
              (QStringList{QStringLiteral("Mosquitto client connecting...."), QStringLiteral("连接成功"),
                           QStringLiteral("client.connect()"), QStringLiteral("订阅成功: remote_control_state_012")}));
    EXPECT_EQ(restarts, 1);
}

TEST_F(RemoteControlLinkTest, ABrokerThatComesLateIsReachedAndTheStateTopicSubscribed)
{
    broker.reservePort(); // nobody listens there yet
    makeLink(7);
    link->initClient(42);
    // With a first attempt at once and the next about a second later, 1500 ms leaves room for two
    // attempts but not for a third.
    QTest::qWait(1500);
    // Failed attempts about a second apart, each followed by a solicited disconnection; no ticks.
    const qsizetype attempts = prints.count(QStringLiteral("client.connect()"));
    EXPECT_GE(attempts, 1);
    EXPECT_LE(attempts, 2);
    // Only the start of the line is compared, as the text of the socket error follows it.
    EXPECT_EQ(prints.countStartingWith(QStringLiteral("SocketException --::socket exception - ")), attempts);
    EXPECT_EQ(prints.count(
                  QStringLiteral("ERROR Mosquitto client connection failed - disconnecting, status is Disconnected")),
              attempts);
    EXPECT_EQ(prints.count(QStringLiteral("OnDisconnected callback is solicited, this is correct")), attempts);
    EXPECT_EQ(restarts, 0);

    ASSERT_TRUE(broker.start().isEmpty());
    QElapsedTimer sinceStart;
    sinceStart.start();
    ASSERT_TRUE(waitConnectedAndSubscribed());
    // One retry delay plus the connection itself has to fit in this limit; a delay that grew with
    // each failure would not.
    EXPECT_LT(sinceStart.elapsed(), 2000);
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(stateReachesTheLink(QStringLiteral("remote_control_state_012")));
}

TEST_F(RemoteControlLinkTest, ABrokerRestartIsSurvivedWithTheSubscriptionRenewed)
{
    ASSERT_TRUE(broker.start().isEmpty());
    makeLink(7);
    link->initClient(42);
    ASSERT_TRUE(waitConnectedAndSubscribed());
    broker.kill();
    // The client has to notice the drop before the broker returns, so that what follows is a true
    // reconnection.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->connectionState() != MqttClient::State::Connected; }, kWaitMs));
    ASSERT_TRUE(broker.restart().isEmpty());
    // The first subscription line is still recorded, so the second one proves the renewal. The
    // client connects with a clean start, which leaves no session on the broker to bring the
    // subscription back.
    ASSERT_TRUE(waitConnectedAndSubscribed(2));
    EXPECT_TRUE(stateReachesTheLink(QStringLiteral("remote_control_state_012")));
    // The client handled the drop itself: the ticks went on, unaware.
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(prints.count(QStringLiteral("连接断开")), 0);
}

TEST_F(RemoteControlLinkTest, EndingTheDriveDisconnectsOnceAndNeverTriesAgain)
{
    ASSERT_TRUE(broker.start().isEmpty());
    makeLink(7);
    link->initClient(42);
    ASSERT_TRUE(waitConnectedAndSubscribed());
    QSignalSpy disconnected(client.get(), &MqttClient::disconnected);
    // Reconnection is switched off before disconnecting, so that the disconnection finds no
    // permission to retry.
    client->setAutoReconnect(false);
    client->disconnectFromBroker();
    // Two full retry delays and a margin give a leftover retry time to show itself before the
    // counts are checked.
    QTest::qWait(int(2 * RemoteControlLink::kRetryDelay.count()) + 300);
    ASSERT_EQ(disconnected.size(), 1);
    EXPECT_TRUE(disconnected.first().at(0).toBool());
    EXPECT_EQ(prints.count(QStringLiteral("连接断开")), 1);
    EXPECT_EQ(prints.count(QStringLiteral("OnDisconnected callback is solicited, this is correct")), 1);
    EXPECT_EQ(prints.count(QStringLiteral("client.connect()")), 1);
    EXPECT_EQ(client->connectionState(), MqttClient::State::Disconnected);
}

TEST_F(RemoteControlLinkTest, LeavingWhileTheBrokerIsUnreachableStopsTheRetries)
{
    broker.reservePort();
    makeLink(7);
    link->initClient(42);
    ASSERT_TRUE(QTest::qWaitFor([&] { return prints.count(QStringLiteral("连接断开")) == 1; }, kWaitMs));
    // A retry is now pending; the page leaves.
    client->setAutoReconnect(false);
    client->disconnectFromBroker();
    // The broker comes up only after the page has left: a retry still pending would now succeed
    // and show as a second client.connect() and a restart.
    ASSERT_TRUE(broker.start().isEmpty());
    QTest::qWait(int(2 * RemoteControlLink::kRetryDelay.count()) + 300);
    EXPECT_EQ(prints.count(QStringLiteral("client.connect()")), 1);
    EXPECT_EQ(client->connectionState(), MqttClient::State::Disconnected);
    EXPECT_EQ(restarts, 0);
}

} // namespace
