// The connection layer against scripted in-process servers: what the official server never
// does on demand (go silent, never answer the handshake, send a broken open packet).
#include "socketio/manager.h"
#include "socketio/socket.h"

#include <QHostAddress>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

#include <gtest/gtest.h>

using namespace socketio;
using namespace Qt::Literals::StringLiterals;
using std::chrono::milliseconds;

namespace {

constexpr int kWaitMs = 5000;

/// A WebSocket server that speaks just enough Engine.IO to script a test: it records what the
/// client sends and sends what the test asks.
class ScriptedServer
{
public:
    ScriptedServer()
        : m_server(u"scripted"_s, QWebSocketServer::NonSecureMode)
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QWebSocketServer::newConnection, [this] {
            while (QWebSocket *ws = m_server.nextPendingConnection()) {
                m_clients.append(ws);
                m_urls.append(ws->requestUrl());
                QObject::connect(ws, &QWebSocket::textMessageReceived,
                                 [this](const QString &frame) { m_received.append(frame); });
                if (!m_openFrame.isEmpty())
                    ws->sendTextMessage(m_openFrame);
            }
        });
    }

    QUrl baseUrl() const { return QUrl(u"http://127.0.0.1:%1"_s.arg(m_server.serverPort())); }
    void setOpenFrame(const QString &frame) { m_openFrame = frame; }
    QWebSocket *client(qsizetype i) { return i < m_clients.size() ? m_clients.at(i).data() : nullptr; }
    qsizetype connections() const { return m_clients.size(); }
    const QList<QUrl> &urls() const { return m_urls; }
    bool waitForFrame(const QString &frame)
    {
        return QTest::qWaitFor([&] { return m_received.contains(frame); }, kWaitMs);
    }

private:
    QWebSocketServer m_server;
    QList<QPointer<QWebSocket>> m_clients;
    QList<QUrl> m_urls;
    QStringList m_received;
    QString m_openFrame;
};

Options scriptedOptions(const QUrl &baseUrl)
{
    Options options;
    options.baseUrl = baseUrl;
    options.nsp = u"/user"_s;
    options.connectTimeout = milliseconds(300);
    options.reconnectBase = milliseconds(50);
    options.reconnectMax = milliseconds(100);
    options.random = [] { return 0.0; };
    return options;
}

TEST(ManagerTest, AnswersPingsAndTreatsAMissingPingAsALostConnection)
{
    ScriptedServer server;
    server.setOpenFrame(uR"(0{"sid":"e1","upgrades":[],"pingInterval":150,"pingTimeout":150,"maxPayload":100})"_s);
    Socket socket(scriptedOptions(server.baseUrl()));
    QSignalSpy connected(&socket, &Socket::connected);
    QSignalSpy disconnected(&socket, &Socket::disconnected);
    QSignalSpy attempts(&socket, &Socket::reconnectAttempt);
    socket.open();

    ASSERT_TRUE(server.waitForFrame(u"40/user,"_s));
    const QUrl url = server.urls().value(0);
    EXPECT_EQ(url.path(), u"/socket.io/");
    EXPECT_EQ(url.query(), u"EIO=4&transport=websocket");
    server.client(0)->sendTextMessage(uR"(40/user,{"sid":"n1"})"_s);
    ASSERT_TRUE(connected.wait(kWaitMs));
    EXPECT_EQ(socket.id(), u"n1");

    // Pings within the window keep the connection and are answered with pongs.
    for (int i = 0; i < 3; ++i) {
        QTest::qWait(150);
        server.client(0)->sendTextMessage(u"2"_s);
        ASSERT_TRUE(server.waitForFrame(u"3"_s));
    }
    EXPECT_TRUE(socket.isConnected());
    EXPECT_EQ(disconnected.count(), 0);

    // Then the server goes quiet: after interval + time-out the connection counts as lost and
    // the manager opens a new one by itself.
    ASSERT_TRUE(disconnected.wait(kWaitMs));
    EXPECT_EQ(disconnected.at(0).at(0).toString(), u"ping timeout");
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.connections() == 2; }, kWaitMs));
    EXPECT_EQ(attempts.count(), 1);
}

TEST(ManagerTest, AHandshakeThatNeverCompletesTimesOutAndIsRetried)
{
    QTcpServer silent; // accepts TCP, never answers the WebSocket handshake
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    int accepted = 0;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (silent.nextPendingConnection())
            ++accepted;
    });
    Socket socket(scriptedOptions(QUrl(u"http://127.0.0.1:%1"_s.arg(silent.serverPort()))));
    QSignalSpy errors(&socket, &Socket::connectError);
    QSignalSpy attempts(&socket, &Socket::reconnectAttempt);
    socket.open();

    ASSERT_TRUE(errors.wait(kWaitMs));
    EXPECT_EQ(errors.at(0).at(0).toString(), u"timeout");
    ASSERT_TRUE(QTest::qWaitFor([&] { return attempts.count() >= 2 && accepted >= 2; }, kWaitMs));
    EXPECT_EQ(attempts.at(0).at(0).toInt(), 1);
    EXPECT_EQ(attempts.at(1).at(0).toInt(), 2);

    socket.close();
    const int attemptsAtClose = int(attempts.count());
    QTest::qWait(400); // longer than timeout + delay: a live manager would have tried again
    EXPECT_EQ(attempts.count(), attemptsAtClose);
}

TEST(ManagerTest, ABrokenOpenPacketFailsTheAttempt)
{
    ScriptedServer server;
    server.setOpenFrame(uR"(0{"sid":"e1","pingInterval":"soon"})"_s);
    Options options = scriptedOptions(server.baseUrl());
    options.reconnection = false;
    Socket socket(options);
    QSignalSpy errors(&socket, &Socket::connectError);
    socket.open();
    ASSERT_TRUE(errors.wait(kWaitMs));
    EXPECT_EQ(errors.at(0).at(0).toString(), u"bad open packet");
    EXPECT_FALSE(socket.manager()->isOpen());
    EXPECT_FALSE(socket.manager()->isReconnecting());
}

TEST(ManagerTest, ReconnectIsRefusedAfterCloseAndWhileAnAttemptIsScheduled)
{
    QTcpServer refusing; // listen to get a free port, then stop: connections are refused
    ASSERT_TRUE(refusing.listen(QHostAddress::LocalHost));
    const quint16 port = refusing.serverPort();
    refusing.close();
    Options options = scriptedOptions(QUrl(u"http://127.0.0.1:%1"_s.arg(port)));
    options.reconnection = false;
    Manager manager(options);
    QSignalSpy failed(&manager, &Manager::openFailed);
    QSignalSpy attempts(&manager, &Manager::reconnectAttempt);
    manager.open();
    ASSERT_TRUE(failed.wait(kWaitMs));
    EXPECT_FALSE(manager.isReconnecting()); // reconnection is off

    manager.reconnect(); // as an app's disconnect handler does after a lost connection
    manager.reconnect(); // a second request while one is scheduled changes nothing
    EXPECT_TRUE(manager.isReconnecting());
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.count() == 2; }, kWaitMs));
    EXPECT_EQ(attempts.count(), 1);
    EXPECT_FALSE(manager.isReconnecting());

    manager.close();
    manager.reconnect();
    EXPECT_FALSE(manager.isReconnecting());
}

} // namespace
