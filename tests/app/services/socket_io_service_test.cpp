// The live-counter service against the official npm socket.io server (tests/peers/socketio_peer.js).
#include "env/env.h"
#include "services/socket_io_service.h"
#include "socketio/manager.h"
#include "support/node_peer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace app;
using namespace Qt::Literals::StringLiterals;
using std::chrono::milliseconds;

namespace {

constexpr int kWaitMs = 5000;
// Short reconnection delays for most tests; the defaults are checked in one test.
constexpr auto kFastBase = milliseconds(50);
constexpr auto kFastMax = milliseconds(200);
// Longer than any fast reconnection delay plus a connect: a connection that is coming has come.
constexpr auto kSettle = milliseconds(800);

QString urlOf(const NodePeer &peer)
{
    return u"http://127.0.0.1:%1"_s.arg(peer.port());
}

std::function<bool(const QJsonObject &)> withUid(qint64 uid)
{
    return [uid](const QJsonObject &report) { return report.value(u"uid").toString() == QString::number(uid); };
}

std::function<bool(const QJsonObject &)> withId(const QString &id)
{
    return [id](const QJsonObject &report) { return report.value(u"id").toString() == id; };
}

class SocketIoServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousUrl = apiBaseUrl();
        const QString problem = peer.start();
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        setApiBaseUrl(urlOf(peer));
        service.init();
        QObject::connect(&service, &SocketIoService::realTimeCountChanged,
                         [this] { models.append(service.realTimeCount()); });
    }

    void TearDown() override { setApiBaseUrl(m_previousUrl); }

    void useFastReconnection()
    {
        service.setSocketOptionsHook([](socketio::Options &options) {
            options.connectTimeout = milliseconds(2000);
            options.reconnectBase = kFastBase;
            options.reconnectMax = kFastMax;
        });
    }

    /// Waits until the server sees the connection of `uid` and the service's socket is connected;
    /// returns the connection's report.
    QJsonObject waitConnected(NodePeer &server, qint64 uid, milliseconds timeout = milliseconds(kWaitMs))
    {
        const auto connection = server.waitFor(u"connection"_s, withUid(uid), timeout);
        EXPECT_TRUE(connection) << "no connection of uid " << uid;
        EXPECT_TRUE(QTest::qWaitFor([&] { return service.currentSocket() && service.currentSocket()->isConnected(); },
                                    kWaitMs));
        return connection.value_or(QJsonObject{});
    }

    /// Emits "order_count" with `json` from the server and waits until it has gone out.
    static void emitCount(NodePeer &server, const QString &json)
    {
        server.command(u"emit order_count "_s + json);
        ASSERT_TRUE(server.waitFor(u"emitted"_s));
    }

    NodePeer peer;
    SocketIoService service;
    QList<RealTimeCountModel> models; // every value set, in order

private:
    QString m_previousUrl;
};

TEST_F(SocketIoServiceTest, ConnectsWithTheCredentialsAndSaysHelloOnEveryConnect)
{
    // The library's defaults: a lost connection is retried after 1 s, growing to at most 5 s.
    service.startCon(42, u"tok-42"_s);
    const socketio::Options &options = service.currentSocket()->manager()->options();
    EXPECT_EQ(options.nsp, u"/user");
    EXPECT_EQ(options.path, u"/socket.io");
    EXPECT_TRUE(options.reconnection);
    EXPECT_EQ(options.connectTimeout, socketio::kConnectTimeout);
    EXPECT_EQ(options.reconnectBase, milliseconds(1000));
    EXPECT_EQ(options.reconnectMax, milliseconds(5000));
    EXPECT_EQ(options.randomisationFactor, 0.5);

    const QJsonObject first = waitConnected(peer, 42);
    EXPECT_EQ(first.value(u"token").toString(), u"tok-42");
    const auto hello = peer.waitFor(u"msg"_s, withId(first.value(u"id").toString()));
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->value(u"args").toArray(), QJsonArray{u"test"_s});

    // The server cuts the connection: the service reconnects by itself and says hello again.
    peer.command(u"drop"_s);
    const milliseconds bound = options.reconnectMax + milliseconds(kWaitMs);
    const QJsonObject second = waitConnected(peer, 42, bound);
    EXPECT_NE(second.value(u"id"), first.value(u"id"));
    EXPECT_TRUE(peer.waitFor(u"msg"_s, withId(second.value(u"id").toString())));

    // The server goes away and comes back after an attempt failed: the next attempt gets through.
    QSignalSpy attempts(service.currentSocket(), &socketio::Socket::reconnectAttempt);
    ASSERT_TRUE(peer.stopServer());
    ASSERT_TRUE(attempts.wait(int(bound.count())));
    ASSERT_TRUE(peer.startServer());
    const QJsonObject third = waitConnected(peer, 42, bound);
    EXPECT_TRUE(peer.waitFor(u"msg"_s, withId(third.value(u"id").toString())));
    EXPECT_EQ(peer.liveConnections(), 1);
}

TEST_F(SocketIoServiceTest, OrderCountReplacesTheCountersAndOtherPayloadsAreIgnored)
{
    useFastReconnection();
    service.startCon(7, u"tok"_s);
    waitConnected(peer, 7);
    models.clear();

    emitCount(peer, uR"({"pending": 3})"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return models.size() == 1; }, kWaitMs));
    const RealTimeCountModel counts = service.realTimeCount();
    EXPECT_EQ(counts.pending, 3);
    for (const OptInt &absent : {counts.abnormal, counts.arrived, counts.arriving, counts.delivering, counts.loaded,
                                 counts.loading, counts.relaying, counts.taking, counts.externalCreated,
                                 counts.externalAccepted, counts.externalArrived, counts.externalDelivering}) {
        EXPECT_EQ(absent, std::nullopt);
    }
    EXPECT_EQ(counts.abnormalAddress, 0);
    EXPECT_EQ(counts.loaderTaking, 0);
    EXPECT_EQ(counts.preparing, 0);

    // Payloads that are not an object change nothing; the object sent after them is the next
    // (and only) value the listeners see.
    for (const QString &payload : {u"\"text\""_s, u"5"_s, u"[1, 2]"_s, u"null"_s, u"true"_s}) {
        SCOPED_TRACE(payload.toStdString());
        emitCount(peer, payload);
    }
    peer.command(u"emit order_count"_s); // no argument at all
    ASSERT_TRUE(peer.waitFor(u"emitted"_s));
    emitCount(peer, uR"({"loader_taking": 2, "arrived": 9})"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return models.size() >= 2; }, kWaitMs));
    QTest::qWait(100);
    ASSERT_EQ(models.size(), 2);
    EXPECT_EQ(models.at(1).loaderTaking, 2);
    EXPECT_EQ(models.at(1).arrived, 9);
    EXPECT_EQ(models.at(1).pending, std::nullopt);
    EXPECT_TRUE(service.currentSocket()->isConnected());
}

TEST_F(SocketIoServiceTest, DisconnectBeforeAnyStartConChangesNothing)
{
    const RealTimeCountModel before = service.realTimeCount();
    service.disconnect();
    EXPECT_EQ(service.currentSocket(), nullptr);
    EXPECT_EQ(service.realTimeCount(), before);
    EXPECT_TRUE(models.isEmpty());
    EXPECT_EQ(peer.liveConnections(), 0);
}

TEST_F(SocketIoServiceTest, DisconnectEndsTheConnectionForGoodAndKeepsTheCounters)
{
    // Disconnecting a live connection, and one that is retrying while the server is away.
    for (const bool whileReconnecting : {false, true}) {
        SCOPED_TRACE(whileReconnecting ? "reconnecting" : "connected");
        useFastReconnection();
        service.startCon(5, u"tok"_s);
        const QString id = waitConnected(peer, 5).value(u"id").toString();
        emitCount(peer, uR"({"pending": 3})"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return service.realTimeCount().pending == 3; }, kWaitMs));

        if (whileReconnecting) {
            QSignalSpy attempts(service.currentSocket(), &socketio::Socket::reconnectAttempt);
            ASSERT_TRUE(peer.stopServer());
            ASSERT_TRUE(attempts.wait(kWaitMs));
            service.disconnect();
            ASSERT_TRUE(peer.startServer());
        } else {
            service.disconnect();
            const auto gone = peer.waitFor(u"disconnect"_s, withId(id));
            ASSERT_TRUE(gone);
            EXPECT_EQ(gone->value(u"reason").toString(), u"client namespace disconnect");
        }
        EXPECT_EQ(service.currentSocket(), nullptr);

        QTest::qWait(int(kSettle.count()));
        EXPECT_FALSE(peer.waitFor(u"connection"_s, {}, milliseconds(0)));
        EXPECT_EQ(peer.liveConnections(), 0);
        EXPECT_EQ(service.realTimeCount().pending, 3);
        service.disconnect(); // a second time: nothing left to close
    }
}

TEST_F(SocketIoServiceTest, SecondStartConLeavesExactlyOneConnection)
{
    enum class Old { Connected, Reconnecting, NeverConnected };
    for (const Old old : {Old::Connected, Old::Reconnecting, Old::NeverConnected}) {
        SCOPED_TRACE(int(old));
        useFastReconnection();
        if (old == Old::NeverConnected) {
            ASSERT_TRUE(peer.stopServer());
        }
        service.startCon(1, u"old-token"_s);
        if (old != Old::NeverConnected)
            waitConnected(peer, 1);
        if (old == Old::Reconnecting) {
            QSignalSpy attempts(service.currentSocket(), &socketio::Socket::reconnectAttempt);
            ASSERT_TRUE(peer.stopServer());
            ASSERT_TRUE(attempts.wait(kWaitMs));
        }

        service.startCon(2, u"new-token"_s);
        if (old != Old::Connected) {
            ASSERT_TRUE(peer.startServer());
        }
        const QJsonObject current = waitConnected(peer, 2);
        EXPECT_EQ(current.value(u"token").toString(), u"new-token");

        // Long enough for the old socket to have reconnected, had it kept retrying.
        QTest::qWait(int(kSettle.count()));
        EXPECT_EQ(peer.liveConnections(), 1);
        EXPECT_FALSE(peer.waitFor(u"connection"_s, withUid(1), milliseconds(0)));

        // Exactly one handler is left: one event, one new value.
        models.clear();
        emitCount(peer, uR"({"taking": 4})"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !models.isEmpty(); }, kWaitMs));
        QTest::qWait(100);
        EXPECT_EQ(models.size(), 1);

        service.disconnect();
        ASSERT_TRUE(peer.waitFor(u"disconnect"_s, withId(current.value(u"id").toString())));
    }
}

TEST_F(SocketIoServiceTest, NewBaseUrlServesTheNextStartConAndTheOldServerIsHeardNoMore)
{
    // Two API servers: counters the old one sends for the old login must never show.
    NodePeer other;
    const QString problem = other.start();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    useFastReconnection();

    service.startCon(1, u"old-token"_s);
    waitConnected(peer, 1);

    // A new base URL leaves the live connection alone.
    setApiBaseUrl(urlOf(other));
    QTest::qWait(int(kSettle.count()));
    EXPECT_EQ(peer.liveConnections(), 1);
    EXPECT_FALSE(peer.waitFor(u"disconnect"_s, {}, milliseconds(0)));
    emitCount(peer, uR"({"pending": 1})"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.realTimeCount().pending == 1; }, kWaitMs));

    // The old server goes away; while the old socket retries, a new login starts on the new URL.
    QSignalSpy attempts(service.currentSocket(), &socketio::Socket::reconnectAttempt);
    ASSERT_TRUE(peer.stopServer());
    ASSERT_TRUE(attempts.wait(kWaitMs));
    service.startCon(2, u"new-token"_s);
    waitConnected(other, 2);
    ASSERT_TRUE(peer.startServer());
    QTest::qWait(int(kSettle.count()));
    EXPECT_EQ(peer.liveConnections(), 0);
    EXPECT_EQ(other.liveConnections(), 1);

    models.clear();
    emitCount(peer, uR"({"pending": 99})"_s);
    emitCount(other, uR"({"pending": 5})"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !models.isEmpty(); }, kWaitMs));
    QTest::qWait(100);
    ASSERT_EQ(models.size(), 1);
    EXPECT_EQ(service.realTimeCount().pending, 5);
}

TEST_F(SocketIoServiceTest, ASecondStartConSilencesTheOldConnectionAtOnce)
{
    // Right after the switch the old server may still hold the old connection for a moment;
    // whatever it sends there is dropped.
    NodePeer other;
    const QString problem = other.start();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    useFastReconnection();
    service.startCon(1, u"old-token"_s);
    waitConnected(peer, 1);

    setApiBaseUrl(urlOf(other));
    service.startCon(2, u"new-token"_s);
    models.clear();
    emitCount(peer, uR"({"pending": 99})"_s);
    waitConnected(other, 2);
    emitCount(other, uR"({"pending": 5})"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !models.isEmpty(); }, kWaitMs));
    QTest::qWait(100);
    ASSERT_EQ(models.size(), 1);
    EXPECT_EQ(service.realTimeCount().pending, 5);
    EXPECT_EQ(peer.liveConnections(), 0);
}

} // namespace
