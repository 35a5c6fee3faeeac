// The socket against the official npm socket.io server (tests/peers/socketio_peer.js).
#include "support/node_peer.h"

#include "socketio/manager.h"
#include "socketio/socket.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace socketio;
using namespace Qt::Literals::StringLiterals;
using std::chrono::milliseconds;

namespace {

constexpr int kReplyWaitMs = 5000;

class SocketTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString problem = peer.start();
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    }

    Options options(const QByteArray &uid = "42", const QByteArray &token = "secret-token") const
    {
        Options o;
        o.baseUrl = QUrl(u"http://127.0.0.1:%1"_s.arg(peer.port()));
        o.nsp = u"/user"_s;
        o.extraHeaders = {{"uid", uid}, {"token", token}};
        o.connectTimeout = milliseconds(2000);
        o.reconnectBase = milliseconds(50);
        o.reconnectMax = milliseconds(200);
        return o;
    }

    /// Opens a socket that records its "order_count" events and waits until it is connected.
    std::unique_ptr<Socket> connectedSocket(QList<QJsonArray> *events, const QByteArray &uid = "42")
    {
        auto socket = std::make_unique<Socket>(options(uid));
        socket->on(u"order_count"_s, [events](const QJsonArray &args) { events->append(args); });
        QSignalSpy connected(socket.get(), &Socket::connected);
        socket->open();
        EXPECT_TRUE(connected.wait(kReplyWaitMs));
        EXPECT_TRUE(peer.waitFor(u"connection"_s, [&](const QJsonObject &c) {
            return c.value(u"uid").toString() == QString::fromLatin1(uid);
        }));
        return socket;
    }

    bool waitForEvents(const QList<QJsonArray> &events, qsizetype n)
    {
        return QTest::qWaitFor([&] { return events.size() >= n; }, kReplyWaitMs);
    }

    NodePeer peer;
};

TEST_F(SocketTest, HandshakeCarriesTheHeadersAndEventsFlowBothWays)
{
    Socket socket(options());
    QList<QJsonArray> counts;
    socket.on(u"order_count"_s, [&](const QJsonArray &args) { counts.append(args); });
    // What the app does on every connect: say hello.
    QObject::connect(&socket, &Socket::connected, [&] { EXPECT_TRUE(socket.emitEvent(u"msg"_s, {u"test"_s})); });
    QSignalSpy connected(&socket, &Socket::connected);
    EXPECT_FALSE(socket.emitEvent(u"msg"_s, {u"too early"_s}));
    socket.open();

    const auto connection = peer.waitFor(u"connection"_s);
    ASSERT_TRUE(connection);
    EXPECT_EQ(connection->value(u"uid").toString(), u"42");
    EXPECT_EQ(connection->value(u"token").toString(), u"secret-token");
    ASSERT_TRUE(connected.count() == 1 || connected.wait(kReplyWaitMs));
    EXPECT_EQ(socket.id(), connection->value(u"id").toString());

    const auto msg = peer.waitFor(u"msg"_s);
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->value(u"args").toArray(), QJsonArray{u"test"_s});

    peer.command(uR"(emit order_count {"pending":3,"loader_taking":1})"_s);
    ASSERT_TRUE(waitForEvents(counts, 1));
    EXPECT_EQ(counts.at(0), (QJsonArray{QJsonObject{{u"pending"_s, 3}, {u"loader_taking"_s, 1}}}));

    // off() removes the handler: the next event reaches no one.
    socket.off(u"order_count"_s);
    peer.command(uR"(emit order_count {"pending":4})"_s);
    ASSERT_TRUE(peer.waitFor(u"emitted"_s));
    ASSERT_TRUE(peer.waitFor(u"emitted"_s));
    QTest::qWait(100);
    EXPECT_EQ(counts.size(), 1);
    EXPECT_FALSE(peer.waitFor(u"msg"_s, {}, milliseconds(0))); // "too early" was never sent
}

TEST_F(SocketTest, AcknowledgementsReachTheirCallbackUnlessTheContextIsGone)
{
    QList<QJsonArray> events;
    auto socket = connectedSocket(&events);

    auto gone = std::make_unique<QObject>();
    bool goneCalled = false;
    ASSERT_TRUE(
        socket->emitWithAck(u"echo"_s, {u"first"_s}, gone.get(), [&](const QJsonArray &) { goneCalled = true; }));
    gone.reset();

    QObject context;
    QList<QJsonArray> replies;
    ASSERT_TRUE(socket->emitWithAck(u"echo"_s, {u"second"_s, 2, QJsonObject{{u"k"_s, u"v"_s}}}, &context,
                                    [&](const QJsonArray &args) { replies.append(args); }));
    ASSERT_TRUE(waitForEvents(replies, 1));
    EXPECT_EQ(replies.at(0), (QJsonArray{u"second"_s, 2, QJsonObject{{u"k"_s, u"v"_s}}}));
    EXPECT_FALSE(goneCalled);
    EXPECT_TRUE(peer.waitFor(
        u"echo"_s, [](const QJsonObject &e) { return e.value(u"args").toArray() == QJsonArray{u"first"_s}; }));
}

TEST_F(SocketTest, ReconnectsAfterTheServerGoesAwayAndComesBack)
{
    QList<QJsonArray> events;
    auto socket = connectedSocket(&events);
    QSignalSpy connected(socket.get(), &Socket::connected);
    QSignalSpy disconnected(socket.get(), &Socket::disconnected);
    QSignalSpy attempts(socket.get(), &Socket::reconnectAttempt);
    // As the app does: on every disconnect, ask the manager to reconnect. It must not start a
    // second chain of attempts beside the automatic one.
    QObject::connect(socket.get(), &Socket::disconnected, [&] { socket->manager()->reconnect(); });

    // The connection is cut under the socket: it comes back by itself.
    peer.command(u"drop"_s);
    ASSERT_TRUE(disconnected.wait(kReplyWaitMs));
    EXPECT_EQ(disconnected.at(0).at(0).toString(), u"transport close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return connected.count() == 1; }, kReplyWaitMs));
    ASSERT_TRUE(peer.waitFor(u"connection"_s));

    // The server stops for a while; every attempt meanwhile fails, then one succeeds once it
    // listens again, no later than the longest back-off delay after that.
    ASSERT_TRUE(peer.stopServer());
    ASSERT_TRUE(QTest::qWaitFor([&] { return disconnected.count() == 2; }, kReplyWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return attempts.count() >= 3; }, kReplyWaitMs));
    ASSERT_TRUE(peer.startServer());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return connected.count() == 2; }, int(options().reconnectMax.count()) + kReplyWaitMs));
    // One chain: attempt numbers run 1, 2, 3, ... after each loss, never twice the same.
    QList<int> numbers;
    for (const QList<QVariant> &signal : attempts)
        numbers.append(signal.at(0).toInt());
    ASSERT_GE(numbers.size(), 4);
    EXPECT_EQ(numbers.at(0), 1); // after the drop
    for (qsizetype i = 2; i < numbers.size(); ++i)
        EXPECT_EQ(numbers.at(i), numbers.at(i - 1) + 1);
    const auto again = peer.waitFor(u"connection"_s);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->value(u"token").toString(), u"secret-token");

    // Events flow again on the new connection.
    peer.command(uR"(emit order_count {"pending":7})"_s);
    ASSERT_TRUE(waitForEvents(events, 1));
    EXPECT_EQ(events.last().at(0).toObject().value(u"pending").toInt(), 7);
    EXPECT_EQ(peer.liveConnections(), 1);
}

TEST_F(SocketTest, CloseStopsReconnectingAndSilencesTheSocket)
{
    QList<QJsonArray> keptEvents;
    QList<QJsonArray> closedEvents;
    auto kept = connectedSocket(&keptEvents, "1");
    auto closed = connectedSocket(&closedEvents, "2");
    ASSERT_EQ(peer.liveConnections(), 2);

    // The closed socket closes itself from inside an event handler; the handler after it
    // must not run any more.
    bool laterHandlerRan = false;
    closed->on(u"order_count"_s, [&](const QJsonArray &) { closed->close(); });
    closed->on(u"order_count"_s, [&](const QJsonArray &) { laterHandlerRan = true; });
    QSignalSpy closedSignals(closed.get(), &Socket::connected);
    QSignalSpy closedDisconnects(closed.get(), &Socket::disconnected);
    QSignalSpy closedAttempts(closed.get(), &Socket::reconnectAttempt);
    QSignalSpy keptConnected(kept.get(), &Socket::connected);
    peer.command(uR"(emit order_count {"pending":1})"_s);
    ASSERT_TRUE(waitForEvents(keptEvents, 1));
    ASSERT_TRUE(waitForEvents(closedEvents, 1));
    EXPECT_TRUE(closed->isClosed());
    EXPECT_FALSE(closed->isConnected());
    EXPECT_FALSE(laterHandlerRan);
    const auto gone = peer.waitFor(u"disconnect"_s);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->value(u"reason").toString(), u"client namespace disconnect");
    EXPECT_EQ(peer.liveConnections(), 1);

    // A server restart brings the kept socket back, never the closed one.
    ASSERT_TRUE(peer.stopServer());
    ASSERT_TRUE(peer.startServer());
    ASSERT_TRUE(QTest::qWaitFor([&] { return keptConnected.count() == 1; }, kReplyWaitMs));
    peer.command(uR"(emit order_count {"pending":2})"_s);
    ASSERT_TRUE(waitForEvents(keptEvents, 2));
    QTest::qWait(int(options().reconnectMax.count()) * 2);
    EXPECT_EQ(peer.liveConnections(), 1);
    EXPECT_EQ(closedEvents.size(), 1);
    EXPECT_EQ(closedSignals.count() + closedDisconnects.count() + closedAttempts.count(), 0);

    // Nothing revives a closed socket.
    closed->open();
    EXPECT_FALSE(closed->emitEvent(u"msg"_s, {u"test"_s}));
    closed->manager()->reconnect();
    QTest::qWait(int(options().reconnectMax.count()) * 2);
    EXPECT_EQ(peer.liveConnections(), 1);
    EXPECT_EQ(closedSignals.count() + closedAttempts.count(), 0);
}

TEST_F(SocketTest, ClientDisconnectEndsTheSessionWithoutReconnecting)
{
    QList<QJsonArray> events;
    auto socket = connectedSocket(&events);
    QSignalSpy disconnected(socket.get(), &Socket::disconnected);
    QSignalSpy attempts(socket.get(), &Socket::reconnectAttempt);

    socket->disconnect();
    ASSERT_EQ(disconnected.count(), 1);
    EXPECT_EQ(disconnected.at(0).at(0).toString(), u"io client disconnect");
    const auto gone = peer.waitFor(u"disconnect"_s);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->value(u"reason").toString(), u"client namespace disconnect");
    socket->manager()->reconnect(); // what the app's disconnect handler asks for: nothing happens
    QTest::qWait(int(options().reconnectMax.count()) * 2);
    EXPECT_EQ(attempts.count(), 0);
    EXPECT_EQ(peer.liveConnections(), 0);

    // Unlike close(), a disconnected socket can connect again.
    QSignalSpy connected(socket.get(), &Socket::connected);
    socket->open();
    ASSERT_TRUE(connected.wait(kReplyWaitMs));
    EXPECT_EQ(peer.liveConnections(), 1);
}

TEST_F(SocketTest, ServerSideEndingsAreReportedAndNotRetried)
{
    // A refused namespace (the server's middleware rejects the token).
    Socket refused(options("42", "bad"));
    QSignalSpy errors(&refused, &Socket::connectError);
    QSignalSpy refusedAttempts(&refused, &Socket::reconnectAttempt);
    refused.open();
    ASSERT_TRUE(errors.wait(kReplyWaitMs));
    EXPECT_EQ(errors.at(0).at(0).toString(), u"unauthorized");
    const QJsonObject refusal = errors.at(0).at(1).toJsonValue().toObject();
    EXPECT_EQ(refusal.value(u"data").toObject().value(u"code").toInt(), 401);
    EXPECT_FALSE(refused.isConnected());

    // A namespace the server does not have.
    Options unknown = options();
    unknown.nsp = u"/nowhere"_s;
    Socket lost(unknown);
    QSignalSpy lostErrors(&lost, &Socket::connectError);
    lost.open();
    ASSERT_TRUE(lostErrors.wait(kReplyWaitMs));
    EXPECT_EQ(lostErrors.at(0).at(0).toString(), u"Invalid namespace");

    // The server ends the session on purpose.
    QList<QJsonArray> events;
    auto kicked = connectedSocket(&events);
    QSignalSpy disconnected(kicked.get(), &Socket::disconnected);
    QSignalSpy kickedAttempts(kicked.get(), &Socket::reconnectAttempt);
    peer.command(u"kick"_s);
    ASSERT_TRUE(disconnected.wait(kReplyWaitMs));
    EXPECT_EQ(disconnected.at(0).at(0).toString(), u"io server disconnect");

    QTest::qWait(int(options().reconnectMax.count()) * 2);
    EXPECT_EQ(refusedAttempts.count() + kickedAttempts.count(), 0);
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(peer.liveConnections(), 0);
}

TEST_F(SocketTest, MalformedFramesAreDroppedAndTheConnectionCarriesOn)
{
    QList<QJsonArray> events;
    auto socket = connectedSocket(&events);
    QSignalSpy disconnected(socket.get(), &Socket::disconnected);
    QObject context;
    int acks = 0;
    ASSERT_TRUE(socket->emitWithAck(u"echo"_s, {}, &context, [&](const QJsonArray &) { ++acks; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return acks == 1; }, kReplyWaitMs));

    const QStringList frames = {
        u""_s,                                                             // empty frame
        u"9"_s,                                                            // unknown engine packet type
        u"4"_s,                                                            // message without a packet
        u"48"_s,                                                           // unknown packet type
        u"42/user,[\"order_count\",{\"pending\":"_s,                       // truncated
        u"42/user,{\"pending\":1}"_s,                                      // event that is not an array
        u"42/user,[1,2]"_s,                                                // event without a name
        u"42/user,[\"order_count\"]x"_s,                                   // trailing garbage
        u"42/elsewhere,[\"order_count\",{}]"_s,                            // namespace of someone else
        u"45-/user,[\"order_count\",{\"_placeholder\":true,\"num\":0}]"_s, // binary event
        u"43/user,0[\"again\"]"_s,                                         // ack that was already answered
        u"43/user,99999999999999999999999[]"_s,                            // huge ack id
        u"40/user,{\"sid\":\"dup\"}"_s,                                    // second namespace connect
        u"0{\"sid\":\"x\",\"pingInterval\":1,\"pingTimeout\":1}"_s,        // second open packet
    };
    for (const QString &frame : frames) {
        peer.command(u"raw "_s + frame);
        ASSERT_TRUE(peer.waitFor(u"sent"_s));
    }
    peer.command(u"rawbin 0401020304"_s);
    ASSERT_TRUE(peer.waitFor(u"sent"_s));

    peer.command(uR"(emit order_count {"pending":5})"_s);
    ASSERT_TRUE(waitForEvents(events, 1));
    EXPECT_EQ(events.size(), 1);
    EXPECT_EQ(events.at(0).at(0).toObject().value(u"pending").toInt(), 5);
    EXPECT_EQ(acks, 1);
    EXPECT_TRUE(socket->isConnected());
    EXPECT_EQ(disconnected.count(), 0);
    EXPECT_TRUE(socket->emitEvent(u"msg"_s, {u"still here"_s}));
    ASSERT_TRUE(peer.waitFor(u"msg"_s));
}

TEST(SocketHeartbeatTest, TheServersPingsAreAnsweredInTime)
{
    // The server drops a client that misses a pong within 100 ms of its ping.
    NodePeer peer;
    const QString problem = peer.start({u"--ping-interval"_s, u"100"_s, u"--ping-timeout"_s, u"100"_s});
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    Options options;
    options.baseUrl = QUrl(u"http://127.0.0.1:%1"_s.arg(peer.port()));
    options.nsp = u"/user"_s;
    Socket socket(options);
    QSignalSpy connected(&socket, &Socket::connected);
    QSignalSpy disconnected(&socket, &Socket::disconnected);
    socket.open();
    ASSERT_TRUE(connected.wait(kReplyWaitMs));

    QTest::qWait(1000); // ten heartbeats
    EXPECT_EQ(disconnected.count(), 0);
    EXPECT_FALSE(peer.waitFor(u"disconnect"_s, {}, milliseconds(0)));
    EXPECT_EQ(peer.liveConnections(), 1);
}

} // namespace
