// The statistics tab's controller against a fake API server: its two loads at start and on
// refresh, the live counters' two writers, refusals and incomplete replies, and what it opens.
#include "statistics_fixture.h"

#include "utils/jpush_util.h"

using namespace statisticstest;
using app::OrderStatus;
using app::StatisticsController;

namespace {

// Drives a real controller against canned replies and checks both what it sends and what it keeps.
// Period figures end up in the controller itself, while the live counters go to the socket
// service, which has a second writer. A typical test calls start() to let the two start-up loads
// finish, swaps a reply with answer(), triggers a load and waits before reading, since replies
// arrive through the event loop. The start-up figures, 18 finished orders and counters from 1
// upwards, are the baseline that later replies replace or must leave alone.
class StatisticsControllerTest : public StatisticsFixture
{
protected:
    /// Registers a controller as the tab does; its start-up loads have ended on return.
    StatisticsController *start()
    {
        controller = pagekit::Container::instance().put<StatisticsController>(std::make_unique<StatisticsController>());
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot stand in a function that
        // returns a value. The requests are awaited before the overlay: it may not be up yet, and
        // its absence would pass for the end of the loads.
        EXPECT_TRUE(server.waitForRequests(2, std::chrono::milliseconds(kWaitMs)));
        waitUntilSettled();
        return controller.get();
    }

    std::shared_ptr<StatisticsController> controller;
};

} // namespace

TEST_F(StatisticsControllerTest, StartLoadsTodayAndTheLiveCountersUnderTheOverlay)
{
    start();
    const auto history = requestsTo(StatisticsController::kPeriodHistoryPath);
    ASSERT_EQ(history.size(), 1);
    // The period travels as a form field counted from 1, so the controller's index 0, checked
    // below, goes out as "1".
    EXPECT_EQ(history.at(0).form(), (QList<QPair<QString, QString>>{{"period", "1"}}));
    const auto counts = requestsTo(StatisticsController::kRealTimeCountPath);
    ASSERT_EQ(counts.size(), 1);
    EXPECT_TRUE(counts.at(0).form().isEmpty());

    EXPECT_EQ(controller->periodIndex(), 0);
    EXPECT_EQ(controller->finishedCount(), 18);
    EXPECT_EQ(controller->deliveredCount(), 17);
    EXPECT_EQ(controller->overtimeCount(), 1);
    EXPECT_EQ(controller->unfinishCount(), 5);
    EXPECT_EQ(controller->canceledCount(), 2);
    // 18 on time and 1 late make 18 / 19 = 94.73…, below the 95 percent mark. finishedCount is
    // what counts here; deliveredCount would give 17 / 18, or 94.4%.
    EXPECT_EQ(controller->onTimeRateText(), "94.7%");
    EXPECT_TRUE(controller->onTimeRateLow());
    ASSERT_EQ(controller->onTimeRateCells().size(), 2);
    EXPECT_EQ(controller->onTimeRateCells().at(1).toMap(), (QVariantMap{{"name", "饿了么"}, {"rate", "90%"}}));
    EXPECT_EQ(sockets->realTimeCount(), app::RealTimeCountModel::fromJson(
                                            QJsonDocument::fromJson(countReply(1)).object().value("data").toObject()));
}

// QVariantList is implicitly shared: copies of one list point at the same storage, while lists
// built separately hold equal values in different storage. isSharedWith() therefore tells a kept
// list from a rebuilt one, which comparing values could not.
TEST_F(StatisticsControllerTest, TheOriginCellsAreBuiltOncePerReplyHoweverOftenTheyAreRead)
{
    start();
    // Read through the property, as the panel's bindings read them: every read hands out the one
    // list built for the reply, never a list built again (a rate text may be megabytes long).
    const auto cells = [&] { return controller->property("onTimeRateCells").toList(); };
    const QVariantList first = cells();
    ASSERT_EQ(first.size(), 2);
    EXPECT_TRUE(first.isSharedWith(cells()));

    // The next reply brings cells of its own, announced once.
    QSignalSpy changed(controller.get(), &StatisticsController::onTimeRatesChanged);
    answer(StatisticsController::kPeriodHistoryPath, FakeHttpReply::json(R"({"code":0,"data":{"finishedCount":1,
        "overtimeCount":0,"unfinishCount":0,"canceledCount":0,"onTimeRates":[{"type":1,"originName":"美团","rate":"99"},
        {"type":2,"originName":"饿了么","rate":"98"},{"type":3,"originName":"京东","rate":"97"}]}})"));
    controller->loadOrdersWithPeriod(0);
    // The new count of 1 differs from the 18 of start-up, so seeing it proves the second reply has
    // been taken in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->finishedCount() == 1; }, kWaitMs));
    EXPECT_EQ(changed.count(), 1);
    const QVariantList next = cells();
    ASSERT_EQ(next.size(), 3);
    EXPECT_EQ(next.at(2).toMap(), (QVariantMap{{"name", "京东"}, {"rate", "97%"}}));
    EXPECT_TRUE(next.isSharedWith(cells()));
}

// Both writers replace the whole model and neither merges, so the order of arrival decides. Both
// orders are played, with event counters from 500 upwards to keep the sources apart.
TEST_F(StatisticsControllerTest, TheLiveCountersShowWhicheverWriterArrivedLast)
{
    start();
    const auto event = app::RealTimeCountModel::fromJson(
        QJsonDocument::fromJson(countReply(500)).object().value("data").toObject());

    // The event comes while the reply is on its way: the reply, arriving last, wins whole.
    answer(StatisticsController::kRealTimeCountPath,
           FakeHttpReply::json(R"({"code":0,"data":{"pending":7}})").delayed(150ms));
    // The reply is held back 150 ms and the event is set right after the call, before the event
    // loop has run again. That fixes the order as event first, reply second.
    controller->loadRealTime();
    sockets->setRealTimeCount(event);
    waitUntilSettled();
    app::RealTimeCountModel replied = sockets->realTimeCount();
    EXPECT_EQ(replied.pending, 7);
    // No counter of the event survives: absent ones stay absent, three default to 0.
    EXPECT_EQ(replied.taking, std::nullopt);
    EXPECT_EQ(replied.externalDelivering, std::nullopt);
    EXPECT_EQ(replied.preparing, 0);
    EXPECT_EQ(replied.loaderTaking, 0);
    EXPECT_EQ(replied.abnormalAddress, 0);

    // The event after the reply wins.
    answer(StatisticsController::kRealTimeCountPath, FakeHttpReply::json(countReply(1)));
    controller->loadRealTime();
    // The reply has to be in before the event is set, or the first order would simply be repeated.
    waitUntilSettled();
    sockets->setRealTimeCount(event);
    EXPECT_EQ(sockets->realTimeCount(), event);
}

// A period reply is taken whole or not at all. Each of the four required figures is spoiled in its
// own way: finishedCount missing, overtimeCount a text, unfinishCount null, canceledCount a
// fraction.
TEST_F(StatisticsControllerTest, RefusedFailedAndIncompleteRepliesChangeNothing)
{
    start();
    const app::RealTimeCountModel before = sockets->realTimeCount();
    const struct
    {
        const char *name;
        // The spoiled replies carry values unlike those of start-up. If fields were stored one by
        // one, the readable finishedCount of 1 would already have replaced 18 by the time the bad
        // overtimeCount was met.
        FakeHttpReply period;
        FakeHttpReply count;
    } cases[] = {
        {"refused", FakeHttpReply::json(R"({"code":500,"msg":"忙"})"),
         FakeHttpReply::json(R"({"code":1002,"msg":"忙"})")},
        {"connection reset", FakeHttpReply::withAction(FakeHttpReply::Action::reset),
         FakeHttpReply::withAction(FakeHttpReply::Action::reset)},
        {"no finishedCount", FakeHttpReply::json(R"({"code":0,"data":{"deliveredCount":1,"overtimeCount":9,
             "unfinishCount":9,"canceledCount":9,"onTimeRates":[]}})"),
         FakeHttpReply::json(R"({"code":1,"msg":"x"})")},
        {"overtimeCount a text", FakeHttpReply::json(R"({"code":0,"data":{"finishedCount":1,"overtimeCount":"9",
             "unfinishCount":9,"canceledCount":9,"onTimeRates":[]}})"),
         FakeHttpReply::json(R"({"code":1,"msg":"x"})")},
        {"unfinishCount null", FakeHttpReply::json(R"({"code":0,"data":{"finishedCount":1,"overtimeCount":9,
             "unfinishCount":null,"canceledCount":9,"onTimeRates":[]}})"),
         FakeHttpReply::json(R"({"code":1,"msg":"x"})")},
        {"canceledCount a fraction", FakeHttpReply::json(R"({"code":0,"data":{"finishedCount":1,"overtimeCount":9,
             "unfinishCount":9,"canceledCount":1.5,"onTimeRates":[]}})"),
         FakeHttpReply::json(R"({"code":1,"msg":"x"})")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // start() and the earlier cases leave requests recorded, which could satisfy the wait for
        // two before this refresh has sent anything.
        server.clearRequests();
        answer(StatisticsController::kPeriodHistoryPath, c.period);
        answer(StatisticsController::kRealTimeCountPath, c.count);
        controller->onRefresh();
        ASSERT_TRUE(server.waitForRequests(2, std::chrono::milliseconds(kWaitMs)));
        // No value is expected to change, so there is nothing to poll for; the full settling time
        // is what gives the unchanged figures below their meaning.
        waitUntilSettled();
        EXPECT_EQ(controller->finishedCount(), 18);
        EXPECT_EQ(controller->deliveredCount(), 17);
        EXPECT_EQ(controller->overtimeCount(), 1);
        EXPECT_EQ(controller->unfinishCount(), 5);
        EXPECT_EQ(controller->canceledCount(), 2);
        EXPECT_EQ(controller->onTimeRates().size(), 2);
        EXPECT_EQ(sockets->realTimeCount(), before);
    }
}

TEST_F(StatisticsControllerTest, AnAbsentOrNullDeliveredCountIsZero)
{
    start();
    // The second fragment brings its own trailing comma, so the body is valid JSON with the null
    // field as well as without it.
    for (const char *delivered : {"", R"("deliveredCount":null,)"}) {
        SCOPED_TRACE(delivered);
        answer(StatisticsController::kPeriodHistoryPath,
               FakeHttpReply::json(QByteArray(R"({"code":0,"data":{)") + delivered
                                   + R"("finishedCount":3,"overtimeCount":0,"unfinishCount":0,"canceledCount":0}})"));
        controller->loadOrdersWithPeriod(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller->finishedCount() == 3; }, kWaitMs));
        EXPECT_EQ(controller->deliveredCount(), 0);
        EXPECT_TRUE(controller->onTimeRates().isEmpty());
        EXPECT_EQ(controller->onTimeRateText(), "100.0%");
        EXPECT_FALSE(controller->onTimeRateLow());
        // Returning to the start-up reply puts deliveredCount back to 17 and finishedCount to 18,
        // so the next round has to write its 0 and 3 afresh.
        answer(StatisticsController::kPeriodHistoryPath, FakeHttpReply::json(kPeriodReply));
        controller->loadOrdersWithPeriod(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller->finishedCount() == 18; }, kWaitMs));
    }
}

TEST_F(StatisticsControllerTest, RefreshReturnsAtOnceWhileBothLoadsRun)
{
    start();
    server.clearRequests();
    answer(StatisticsController::kPeriodHistoryPath, FakeHttpReply::json(kPeriodReply).delayed(150ms));
    answer(StatisticsController::kRealTimeCountPath, FakeHttpReply::json(countReply(40)).delayed(150ms));
    controller->onRefresh();
    // Nothing has come back yet, and both requests are on their way under the overlay.
    EXPECT_TRUE(app::CommonUtil::isLoadingShowing());
    ASSERT_TRUE(server.waitForRequests(2, std::chrono::milliseconds(kWaitMs)));
    EXPECT_EQ(requestsTo(StatisticsController::kPeriodHistoryPath).at(0).form(),
              (QList<QPair<QString, QString>>{{"period", "1"}}));
    // countReply(40) gives its base value to the first entry of the state table, the preparing
    // counter, which stood at 1 after start-up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sockets->realTimeCount().preparing == 40; }, kWaitMs));
}

// A notification reloads the period figures and does not ask for the live counters, unlike a
// refresh, which asks for both.
TEST_F(StatisticsControllerTest, APushNotificationReloadsTodayUnderTheOverlay)
{
    start();
    server.clearRequests();
    answer(StatisticsController::kPeriodHistoryPath,
           FakeHttpReply::json(
               R"({"code":0,"data":{"finishedCount":30,"overtimeCount":0,"unfinishCount":0,"canceledCount":0}})")
               .delayed(150ms));
    app::JpushUtil::onReceiveNotification({{"alert", "新订单"}});
    EXPECT_TRUE(app::CommonUtil::isLoadingShowing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->finishedCount() == 30; }, kWaitMs));
    const auto history = requestsTo(StatisticsController::kPeriodHistoryPath);
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history.at(0).form(), (QList<QPair<QString, QString>>{{"period", "1"}}));
    EXPECT_TRUE(requestsTo(StatisticsController::kRealTimeCountPath).isEmpty());
}

// Board titles follow the group of a state: taking and delivering share one title, and so do
// preLoad and relaying.
TEST_F(StatisticsControllerTest, TilesOpenTheBoardOnTheirStateUnderTheirGroupTitle)
{
    start();
    auto &navigator = pagekit::Navigator::instance();
    const struct
    {
        OrderStatus status;
        const char *title;
    } cases[] = {
        {OrderStatus::preLoad, "无人车订单"},         {OrderStatus::taking, "骑手订单"},
        {OrderStatus::delivering, "骑手订单"},        {OrderStatus::third_delivering, "第三方订单"},
        {OrderStatus::addressAbnormal, "待处理订单"}, {OrderStatus::relaying, "无人车订单"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // Keeps the route opened by the case before from satisfying this one's check.
        navigator.reset();
        controller->goRealTimeOrdersView(c.status);
        ASSERT_EQ(navigator.currentRoute(), "/RealTimeOrdersView");
        const QVariantMap arguments = navigator.topRoute()->arguments();
        EXPECT_EQ(arguments.size(), 2);
        EXPECT_EQ(arguments.value("status").value<OrderStatus>(), c.status);
        EXPECT_EQ(arguments.value("title").toString(), QString::fromUtf8(c.title));
    }

    // These are the statuses behind the tab's delivered (0), overtime (1) and canceled (4)
    // entries. Index 0 again leaves as period 1, here as a number and not as text.
    for (const int status : {0, 1, 4}) {
        navigator.reset();
        controller->gotoDetailList(controller->periodIndex(), status);
        ASSERT_EQ(navigator.currentRoute(), "/OrderListPageView");
        EXPECT_EQ(navigator.topRoute()->arguments(), (QVariantMap{{"period", 1}, {"status", status}}));
    }

    const struct
    {
        void (StatisticsController::*open)();
        const char *route;
    } pages[] = {
        {&StatisticsController::goSettingPage, "/SettingPageView"},
        {&StatisticsController::goOfflineQrcode, "/OfflineQrcodeView"},
        {&StatisticsController::goRankingData, "/RankingDataView"},
    };
    for (const auto &page : pages) {
        navigator.reset();
        (controller.get()->*page.open)();
        EXPECT_EQ(navigator.currentRoute(), page.route);
        EXPECT_TRUE(navigator.topRoute()->arguments().isEmpty());
    }
}

TEST_F(StatisticsControllerTest, ShopNameAndRestrictionAreReadWhenTheTabIsMade)
{
    const struct
    {
        std::optional<QString> shopName;
        bool notLimited;
        const char *shown;
        int sections;
    } cases[] = {
        {QStringLiteral("望京配送站"), true, "望京配送站", 4},
        {std::nullopt, false, " ", 2},
        {QString(), true, " ", 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        app::UserModel user;
        user.shopName = c.shopName;
        userService->setCurrentUser(user);
        app::setNotLimited(c.notLimited);
        StatisticsController made;
        // Both sources are changed before anything is checked. A controller that read them on
        // demand would now report an unrestricted user without a shop, failing the first case by
        // its name and the second by its restriction. An absent and an empty name both show as one
        // space.
        app::setNotLimited(true);
        userService->setCurrentUser({});
        EXPECT_EQ(made.shopName(), QString::fromUtf8(c.shown));
        EXPECT_EQ(made.notLimited(), c.notLimited);
        EXPECT_EQ(made.liveSections().size(), c.sections);
    }
}
