/*
 * Drives the app's push code from both ends: an event enters through the push plugin, and the
 * tests look at the API request, the "rid" header, the page or the figures that come out. PushTest
 * injects events over the "bootvane/push" channel, while PushServiceTest has a local WebSocket
 * service deliver them. In both, JpushUtil::init must run before an event is sent. The
 * registration id and the environment variables that configure the plugin are shared by the whole
 * process, so set-up and tear-down put them in place and remove them in a fixed order. Events are
 * handled asynchronously, so "nothing happened" is mostly proved by a later event whose effect can
 * be awaited.
 */
#include "support/push_links_fixture.h"

#include "data/models/order_models.h"
#include "env/app_settings.h"
#include "modules/order_detail/controllers/order_detail_controller.h"
#include "modules/order_detail/views/order_detail_view.h"
#include "modules/statistics/controllers/statistics_controller.h"
#include "push/native/push_plugin.h"
#include "push/push_channel.h"
#include "services/user_service.h"
#include "utils/jpush_util.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QWebSocket>
#include <QWebSocketServer>

using namespace pushlinks;

namespace {

/// Waits for the reply handling of a request with the loading overlay to end.
void waitUntilOverlayGone()
{
    // A request seen by the server says nothing yet about its reply, so tests call this after
    // waitForRequests and before they look at routes or figures.
    EXPECT_TRUE(QTest::qWaitFor([] { return !app::CommonUtil::isLoadingShowing(); }, kWaitMs));
    // Runs what was still queued when the overlay went away, so that the caller's next check sees
    // its effects.
    QCoreApplication::processEvents();
}

/// The app's push side against the push plugin's own native half (the stand-in).
class PushTest : public PushLinksFixture
{
protected:
    void SetUp() override
    {
        PushLinksFixture::SetUp();
        PushPlugin::registerWithRegistrar(&registrar);
        app::JpushUtil::resetForTesting();
    }

    // The environment outlives the test object, so an id left set here would configure the plugin
    // for the tests that follow.
    void TearDown() override
    {
        app::JpushUtil::resetForTesting();
        qunsetenv("BOOTVANE_PUSH_REGISTRATION_ID");
        PushLinksFixture::TearDown();
    }

    /// Runs JpushUtil::init to its end: the registration id has been stored.
    void startPush()
    {
        // The marker differs from every id the tests configure, the empty one included. Waiting
        // for a non-empty id instead would never end in the case that configures "".
        app::setPushRegistrationId(QStringLiteral("not-yet"));
        app::JpushUtil::init();
        ASSERT_TRUE(QTest::qWaitFor([] { return app::pushRegistrationId() != QLatin1String("not-yet"); }, kWaitMs));
    }

    // True means the plugin accepted the event, not that the app has handled it; callers wait for
    // the effect separately. An answer without a value converts to false and so fails the caller's
    // ASSERT_TRUE.
    bool inject(const char *event, const QVariantMap &message)
    {
        return callNative("bootvane/push", "inject", QVariantMap{{"event", event}, {"message", message}})
            .value.toBool();
    }

    // The ids sit one level down, under "extras": opened("12,34") gives {"alert": ..., "extras":
    // {"orderIds": "12,34"}}.
    static QVariantMap opened(const QVariant &orderIds)
    {
        return {{"alert", "新订单"}, {"extras", QVariantMap{{"orderIds", orderIds}}}};
    }

    // Members are constructed before SetUp runs, so this cannot count on SetUp for the binding;
    // ensureInitialized covers that.
    toolkit::PluginRegistrar registrar{QStringLiteral("PushPlugin"),
                                       &toolkit::Binding::ensureInitialized().platformMessenger()};
};

/// A push service that plays a script: it keeps what the stand-in sent, answers the
/// registration when told to, and delivers what a test asks for.
class ScriptedPushService : public QObject
{
public:
    ScriptedPushService()
        : m_server(QStringLiteral("push"), QWebSocketServer::NonSecureMode)
    {
        // Port 0 lets the system choose a free port, which url() reads back. Listening starts in
        // the constructor, so the address is known before the fixture's SetUp needs it.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
            // A later connection replaces the earlier one as the target of send(). The socket is a
            // child of m_server, which deletes it.
            m_phone = m_server.nextPendingConnection();
            connect(m_phone, &QWebSocket::textMessageReceived, this, [this](const QString &text) {
                m_received.append(QJsonDocument::fromJson(text.toUtf8()).object());
            });
        });
    }
    [[nodiscard]] QUrl url() const
    {
        return QUrl(QStringLiteral("ws://127.0.0.1:%1/__sim/push-service").arg(m_server.serverPort()));
    }
    // Needs a connected phone, as m_phone is null until then. Tests first wait for the
    // registration message, which proves the connection.
    void send(const QJsonObject &message)
    {
        m_phone->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    }
    void deliver(const char *event, const QJsonObject &message)
    {
        send({{"op", "deliver"}, {"event", event}, {"message", message}});
    }
    /// Stops listening: the stand-in cannot reach the service.
    void close() { m_server.close(); }
    [[nodiscard]] QList<QJsonObject> received() const { return m_received; }

private:
    QWebSocketServer m_server;
    // Null until the plugin connects; owned by m_server.
    QWebSocket *m_phone = nullptr;
    QList<QJsonObject> m_received;
};

/// The push stand-in registered with a push service of its own (as with the station simulator).
class PushServiceTest : public PushTest
{
protected:
    void SetUp() override
    {
        // Both variables are set before PushTest::SetUp registers the plugin, so they are in place
        // however early it reads them.
        qputenv(plugins::push::kServiceUrlVariable, service.url().toString().toUtf8());
        qputenv("BOOTVANE_PUSH_REGISTRATION_ID", "1a0018970a1b2c3d");
        PushTest::SetUp();
    }

    void TearDown() override
    {
        // The id variable is removed by PushTest::TearDown, so only the service address is cleared
        // here.
        qunsetenv(plugins::push::kServiceUrlVariable);
        PushTest::TearDown();
    }

    // Constructed with the test object, hence already listening when SetUp puts its address into
    // the environment. Each test gets a service of its own.
    ScriptedPushService service;
};

} // namespace

TEST(PushAppKey, DevelopmentKeyOnlyForPackageNamesEndingInDotDev)
{
    EXPECT_EQ(app::JpushUtil::appKeyFor("com.torvi.stationmaster.dev"), app::AppSettings::pushAppKeyDevelopment());
    // "devtools" contains ".dev" but does not end in it, so a plain substring search would pick
    // the wrong key here.
    EXPECT_EQ(app::JpushUtil::appKeyFor("com.torvi.stationmaster.devtools"), app::AppSettings::pushAppKeyProduction());
    EXPECT_EQ(app::JpushUtil::appKeyFor("com.torvi.stationmaster"), app::AppSettings::pushAppKeyProduction());
    // Without this, the three checks above would also pass if both settings held the same key.
    EXPECT_NE(app::AppSettings::pushAppKeyDevelopment(), app::AppSettings::pushAppKeyProduction());
}

TEST_F(PushTest, SetsTheServiceUpAndTheRegistrationIdReachesTheRidHeaderOnlyWhenThereIsOne)
{
    const struct
    {
        QByteArray configured;
        QByteArray header; // null: no "rid" header at all
    } cases[] = {{"1a0018970a1b2c3d", "1a0018970a1b2c3d"}, {"", QByteArray()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.configured.constData());
        // The loop starts push twice in one process, so the state of the previous round is reset
        // before the new id is configured.
        app::JpushUtil::resetForTesting();
        qputenv("BOOTVANE_PUSH_REGISTRATION_ID", c.configured);
        startPush();
        EXPECT_EQ(app::pushRegistrationId(), QString::fromUtf8(c.configured));

        // Leaves the post below as the sole request counted, so index 0 is sure to be the one
        // whose header is checked.
        server.clearRequests();
        server.enqueue(FakeHttpReply::json(R"({"code":0})"));
        ASSERT_TRUE(post("/shop/order/count").has_value());
        ASSERT_EQ(server.requestCount(), 1);
        EXPECT_EQ(server.requests().at(0).header("rid"), c.header);
        // A null and an empty QByteArray compare equal, so the line above would also accept an
        // empty "rid" header. Comparing isNull() tells a missing header from an empty one.
        EXPECT_EQ(server.requests().at(0).header("rid").isNull(), c.header.isNull());
    }

    // Set up with the production flag, the channel and the key of the package's flavour; the
    // authority asked with sound, alert and badge.
    const QVariantList calls = callNative("bootvane/push", "recordedCalls").value.toList();
    // Guards the size() - 2 index below.
    ASSERT_GE(calls.size(), 2);
    // Read from the end because start-up has run twice: the last two calls belong to the last
    // round, and their order is part of the check, "setup" before "applyPushAuthority".
    const QVariantMap setup = calls.at(calls.size() - 2).toMap();
    EXPECT_EQ(setup.value("method").toString(), "setup");
    EXPECT_EQ(setup.value("arguments").toMap().value("channel").toString(), "theChannel");
    EXPECT_TRUE(setup.value("arguments").toMap().value("production").toBool());
    EXPECT_FALSE(setup.value("arguments").toMap().value("debug").toBool());
    EXPECT_TRUE(setup.value("arguments").toMap().value("appKey").toBool());
    const QVariantMap authority = calls.last().toMap();
    EXPECT_EQ(authority.value("method").toString(), "applyPushAuthority");
    EXPECT_EQ(authority.value("arguments").toMap(), (QVariantMap{{"sound", true}, {"alert", true}, {"badge", true}}));

    app::JpushUtil::clearBadge();
    // The native call is recorded some time after clearBadge returns, so the record is polled
    // until its last entry is the badge call.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QVariantMap last = callNative("bootvane/push", "recordedCalls").value.toList().last().toMap();
            return last.value("method").toString() == QLatin1String("setBadge");
        },
        kWaitMs));
    EXPECT_EQ(callNative("bootvane/push", "recordedCalls").value.toList().last().toMap().value("arguments").toMap(),
              (QVariantMap{{"badge", 0}}));
}

TEST_F(PushTest, ReturningToTheForegroundClearsTheBadge)
{
    startPush();
    app::UserService users;
    // Leaves the foreground first, so that the Resumed that follows is a return to it.
    users.didChangeAppLifecycleState(toolkit::AppLifecycleState::Inactive);
    users.didChangeAppLifecycleState(toolkit::AppLifecycleState::Resumed);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QVariantMap last = callNative("bootvane/push", "recordedCalls").value.toList().last().toMap();
            return last.value("method").toString() == QLatin1String("setBadge");
        },
        kWaitMs));
    // The whole record is kept for the count below: exactly one "setBadge" shows that neither
    // start-up nor the step to Inactive cleared the badge.
    const QVariantList calls = callNative("bootvane/push", "recordedCalls").value.toList();
    EXPECT_EQ(calls.last().toMap().value("arguments").toMap(), (QVariantMap{{"badge", 0}}));
    // Only the return to the foreground clears it.
    EXPECT_EQ(std::count_if(calls.cbegin(), calls.cend(),
                            [](const QVariant &call) { return call.toMap().value("method") == "setBadge"; }),
              1);
}

TEST_F(PushTest, ReceivedNotificationReloadsTodayOnlyWhereTheStatisticsTabIsRegistered)
{
    startPush();
    // Code 1 makes the marker tap below ask for an order without opening a detail page.
    answer("/order/detail", FakeHttpReply::json(R"({"code":1,"msg":""})"));
    answer("/shop/order/history", FakeHttpReply::json(R"({"code":0,"data":{
        "finishedCount":18,"deliveredCount":null,"overtimeCount":2,"unfinishCount":5,"canceledCount":1,
        "onTimeRates":[{"type":1,"originName":"美团","rate":"97.5"},{"type":2,"originName":"饿了么","rate":"100"}]}})"));

    // No statistics tab: nothing is loaded and no controller is made. An opened notification
    // after it marks the point by which the first one has been handled.
    ASSERT_TRUE(inject("receiveNotification", {{"alert", "x"}}));
    // Events are handled in the order sent, so once this tap's request is in, the notification
    // before it has been dealt with and the missing history request means something.
    ASSERT_TRUE(inject("openNotification", opened("9")));
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::milliseconds(kWaitMs)));
    waitUntilOverlayGone();
    EXPECT_TRUE(requestsTo("/shop/order/history").isEmpty());
    EXPECT_FALSE(pagekit::Container::instance().isRegistered<app::StatisticsController>());

    // With the tab's controller registered, today's figures (period 1) are reloaded into it.
    auto statistics = pagekit::Container::instance().put<app::StatisticsController>(
        std::make_unique<app::StatisticsController>());
    // The tab loads today's figures itself when it starts; the notification loads them again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return statistics->finishedCount() == 18; }, kWaitMs));
    waitUntilOverlayGone();
    // Drops the controller's own first load, so the size check below counts just what the
    // notification caused.
    server.clearRequests();
    // The count moves from 18 to 19 so that the wait below can tell this reload from the first
    // load. "deliveredCount" is null on purpose and must come out as 0.
    answer("/shop/order/history", FakeHttpReply::json(R"({"code":0,"data":{
        "finishedCount":19,"deliveredCount":null,"overtimeCount":2,"unfinishCount":5,"canceledCount":1,
        "onTimeRates":[{"type":1,"originName":"美团","rate":"97.5"},{"type":2,"originName":"饿了么","rate":"100"}]}})"));
    ASSERT_TRUE(inject("receiveNotification", {{"alert", "x"}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return statistics->finishedCount() == 19; }, kWaitMs));
    const auto history = requestsTo("/shop/order/history");
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history.at(0).form(), (QList<QPair<QString, QString>>{{"period", "1"}}));
    EXPECT_EQ(statistics->deliveredCount(), 0);
    EXPECT_EQ(statistics->overtimeCount(), 2);
    EXPECT_EQ(statistics->unfinishCount(), 5);
    EXPECT_EQ(statistics->canceledCount(), 1);
    ASSERT_EQ(statistics->onTimeRates().size(), 2);
    EXPECT_EQ(statistics->onTimeRates().at(0).originName, "美团");
    EXPECT_EQ(statistics->onTimeRates().at(1).rate, "100");

    // A failed reload keeps the figures.
    answer("/shop/order/history", FakeHttpReply::json(R"({"code":500,"msg":"忙"})"));
    // The empty message shows that the reload does not depend on the notification's content.
    ASSERT_TRUE(inject("receiveNotification", {}));
    // Two, because the successful reload is still counted since the last clearRequests; the failed
    // one is the second.
    ASSERT_TRUE(server.waitForRequests(2, std::chrono::milliseconds(kWaitMs)));
    waitUntilOverlayGone();
    EXPECT_EQ(statistics->finishedCount(), 19);
    EXPECT_EQ(statistics->onTimeRates().size(), 2);
}

// Each case runs from a tap to the posted form and on to the route. For "12,34" the id posted is
// "12", and the detail opens if the reply has code 0; with code 500 the same request is made but
// the route stays as it was.
TEST_F(PushTest, OpenedNotificationLoadsTheFirstOrderAndOpensItsDetailOnStatus0Only)
{
    startPush();
    const struct
    {
        const char *name;
        QVariant orderIds;
        QByteArray reply;
        QString postedId;
        bool opensDetail;
    } cases[] = {
        {"two ids, found", "12,34", R"({"code":0,"data":{"id":12,"serial":"A-12","title":"幸福里 3-201"}})", "12",
         true},
        {"two ids, server error", "12,34", R"({"code":500,"msg":"订单不存在"})", "12", false},
        {"empty text asks for an empty id", "", R"({"code":1,"msg":""})", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the detail opened by an earlier case, which would otherwise still be the current
        // route when a later case expects none.
        pagekit::Navigator::instance().reset();
        server.clearRequests();
        answer("/order/detail", FakeHttpReply::json(c.reply));
        ASSERT_TRUE(inject("openNotification", opened(c.orderIds)));
        ASSERT_TRUE(server.waitForRequests(1, std::chrono::milliseconds(kWaitMs)));
        EXPECT_EQ(server.requests().at(0).form(), (QList<QPair<QString, QString>>{{"orderId", c.postedId}}));
        waitUntilOverlayGone();
        if (!c.opensDetail) {
            EXPECT_NE(pagekit::Navigator::instance().currentRoute(), "/OrderDetailView");
            continue;
        }
        // An ASSERT, since the next line dereferences the top route.
        ASSERT_EQ(pagekit::Navigator::instance().currentRoute(), "/OrderDetailView");
        const QVariantMap arguments = pagekit::Navigator::instance().topRoute()->arguments();
        EXPECT_EQ(arguments.value("taskModel").value<app::TaskModel>().id, 12);
        EXPECT_EQ(arguments.value("taskModel").value<app::TaskModel>().title, "幸福里 3-201");
        EXPECT_EQ(arguments.value("orderDetail").value<app::OrderDetail>().serial, "A-12");
    }

    // Without "extras" or "orderIds" nothing is asked; the next tap marks the point.
    pagekit::Navigator::instance().reset();
    // Three taps follow and one request is expected. Had either of the first two asked for
    // something, the count would exceed one or the first form would not carry "77".
    server.clearRequests();
    answer("/order/detail", FakeHttpReply::json(R"({"code":1,"msg":""})"));
    ASSERT_TRUE(inject("openNotification", {{"alert", "no extras"}}));
    ASSERT_TRUE(inject("openNotification", {{"extras", QVariantMap{{"other", "1"}}}}));
    ASSERT_TRUE(inject("openNotification", opened("77")));
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::milliseconds(kWaitMs)));
    waitUntilOverlayGone();
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.requests().at(0).form(), (QList<QPair<QString, QString>>{{"orderId", "77"}}));

    // A custom message changes nothing.
    ASSERT_TRUE(inject("receiveMessage", {{"message", "hello"}}));
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(PushTest, ASecondTapOpensItsDetailOverTheFirstWhichKeepsWorking)
{
    auto &navigator = pagekit::Navigator::instance();
    startPush();
    navigator.reset();
    // A plain page at the bottom gives the details something to return to, so the depth goes 1, 2,
    // 3 with the two taps and back to 1 at the end.
    navigator.to([] { return std::make_unique<pagekit::View>(); });
    // Gives null for a missing route or one showing another view, so callers can check the result
    // instead of crashing.
    const auto detailOf = [](pagekit::Route *route) {
        auto *view = route ? qobject_cast<app::OrderDetailView *>(route->view()) : nullptr;
        return view ? view->controller() : nullptr;
    };
    // Answers, taps and waits for one more route on the stack. arg() fills both %1 marks, so id 12
    // yields {"id":12,"title":"#12"}. The QPointer turns null if the controller is destroyed,
    // which the checks after back() rely on.
    const auto tapFor = [&](int id) {
        answer("/order/detail",
               FakeHttpReply::json(QStringLiteral(R"({"code":0,"data":{"id":%1,"title":"#%1"}})").arg(id).toUtf8()));
        // Taken before the tap, since the wait is for exactly one route more than this.
        const int depth = navigator.depth();
        EXPECT_TRUE(inject("openNotification", opened(QString::number(id))));
        EXPECT_TRUE(QTest::qWaitFor([&] { return navigator.depth() == depth + 1; }, kWaitMs));
        waitUntilOverlayGone();
        return QPointer<app::OrderDetailController>(detailOf(navigator.topRoute()));
    };

    const QPointer<app::OrderDetailController> first = tapFor(12);
    ASSERT_FALSE(first.isNull());
    pagekit::Route *firstRoute = navigator.topRoute();
    // Copied while the route is still there, so completion can be checked after first->back() has
    // removed it.
    const pagekit::Result firstResult = firstRoute->result();
    const QPointer<app::OrderDetailController> second = tapFor(34);
    ASSERT_FALSE(second.isNull()) << "the second tap opened nothing over the first detail";
    EXPECT_NE(second, first);
    EXPECT_EQ(second->taskModel().id, 34);
    EXPECT_EQ(navigator.previousRoute(), "/OrderDetailView");
    EXPECT_FALSE(first->isClosed());

    // One back: the first detail, its own controller still open and at work.
    second->back();
    EXPECT_EQ(navigator.topRoute(), firstRoute);
    // Going back from the second detail must not complete the first one's result.
    EXPECT_FALSE(firstResult.isCompleted());
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(first->isClosed());
    EXPECT_EQ(detailOf(firstRoute), first.data());
    answer("/order/detail", FakeHttpReply::json(R"({"code":0,"data":{"id":12,"title":"#12 again"}})"));
    server.clearRequests();
    // The posted id must be 12: a controller shared between the two details would by now hold 34.
    first->getDetailData();
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::milliseconds(kWaitMs)));
    EXPECT_EQ(server.requests().at(0).form(), (QList<QPair<QString, QString>>{{"orderId", "12"}}));
    waitUntilOverlayGone();
    EXPECT_EQ(first->taskModel().title, "#12 again");
    first->back();
    EXPECT_TRUE(firstResult.isCompleted());
    EXPECT_EQ(navigator.depth(), 1);

    // An ordinary second push of the detail (a double tap) still opens nothing.
    const QVariantMap arguments{{"taskModel", QVariant::fromValue(app::TaskModel{})}};
    // Unlike taps, which stack details, a direct push over an open detail is refused: its result
    // is completed at once and the depth stays at 2, the base page and one detail.
    app::PageRegistry::to(app::PageRoutes::kOrderDetail, arguments);
    EXPECT_TRUE(app::PageRegistry::to(app::PageRoutes::kOrderDetail, arguments).isCompleted());
    EXPECT_EQ(navigator.depth(), 2);
    waitUntilOverlayGone();
}

TEST_F(PushServiceTest, TheServiceGivesTheRegistrationIdAndWhatItDeliversReachesTheHandlers)
{
    app::setPushRegistrationId(QStringLiteral("not-yet"));
    // Called directly rather than through startPush, which would wait for an id that the service
    // does not give until told to further down.
    app::JpushUtil::init();
    // The stand-in asks for the id it was configured with; the app waits for the service's answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.received().isEmpty(); }, kWaitMs));
    EXPECT_EQ(service.received().at(0), (QJsonObject{{"op", "register"}, {"registrationId", "1a0018970a1b2c3d"}}));
    // Gives the app time to store an id too early; the check below then shows that it is still
    // waiting for the service.
    QTest::qWait(100);
    EXPECT_EQ(app::pushRegistrationId(), QStringLiteral("not-yet"));
    // Differs from the configured id, so the checks that follow prove the service's answer is what
    // gets stored and sent as "rid".
    service.send({{"op", "registered"}, {"registrationId", "160a3b5c7d9e1f20a4b"}});
    ASSERT_TRUE(QTest::qWaitFor([] { return app::pushRegistrationId() == "160a3b5c7d9e1f20a4b"; }, kWaitMs));
    server.clearRequests();
    server.enqueue(FakeHttpReply::json(R"({"code":0})"));
    ASSERT_TRUE(post("/shop/order/count").has_value());
    EXPECT_EQ(server.requests().at(0).header("rid"), QByteArray("160a3b5c7d9e1f20a4b"));

    // A tap on a notification: the detail of its first order.
    server.clearRequests();
    answer("/order/detail", FakeHttpReply::json(R"({"code":0,"data":{"id":12,"serial":"A-12"}})"));
    service.deliver("openNotification", {{"title", "订单异常"}, {"extras", QJsonObject{{"orderIds", "12,34"}}}});
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::milliseconds(kWaitMs)));
    EXPECT_EQ(server.requests().at(0).form(), (QList<QPair<QString, QString>>{{"orderId", "12"}}));
    waitUntilOverlayGone();
    EXPECT_EQ(pagekit::Navigator::instance().currentRoute(), "/OrderDetailView");
    // Clears the detail page before the statistics part starts.
    pagekit::Navigator::instance().reset();

    // A silent message does nothing; a notification reloads today's figures of the statistics tab
    // (the message is handled before the notification that follows it).
    auto statistics = pagekit::Container::instance().put<app::StatisticsController>(
        std::make_unique<app::StatisticsController>());
    // 7 first, then 8 below, so that the controller's own load and the notification's reload can
    // be told apart.
    answer(
        "/shop/order/history",
        FakeHttpReply::json(
            R"({"code":0,"data":{"finishedCount":7,"overtimeCount":0,"unfinishCount":0,"canceledCount":0,"onTimeRates":[]}})"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return statistics->finishedCount() == 7; }, kWaitMs));
    waitUntilOverlayGone();
    server.clearRequests();
    answer(
        "/shop/order/history",
        FakeHttpReply::json(
            R"({"code":0,"data":{"finishedCount":8,"overtimeCount":0,"unfinishCount":0,"canceledCount":0,"onTimeRates":[]}})"));
    // Carries an order id as well, so the empty "/order/detail" list below shows that a silent
    // message does not act on it.
    service.deliver("receiveMessage", {{"extras", QJsonObject{{"orderIds", "12"}}}});
    service.deliver("receiveNotification", {{"title", "新订单"}, {"extras", QJsonObject{{"orderIds", "12"}}}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return statistics->finishedCount() == 8; }, kWaitMs));
    waitUntilOverlayGone();
    // One request for two deliveries: the notification made it, so the message sent before it made
    // none.
    EXPECT_EQ(requestsTo("/shop/order/history").size(), 1);
    EXPECT_TRUE(requestsTo("/order/detail").isEmpty());
}

TEST_F(PushServiceTest, AServiceThatCannotBeReachedLeavesTheConfiguredId)
{
    // Closed before init runs, so registration finds nobody listening. startPush ends only when an
    // id is stored, so this also shows that start-up does not hang on the service.
    service.close();
    startPush();
    EXPECT_EQ(app::pushRegistrationId(), "1a0018970a1b2c3d");
}
