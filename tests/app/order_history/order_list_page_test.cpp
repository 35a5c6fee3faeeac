// The order history list against a fake API server: its title for every period and outcome, the
// request of each caller, paging and its failures, the detail page and its result, replies after
// the page closed, and a rendering for review by eye.
#include "support/order_history_fixture.h"

#include "modules/order_detail/controllers/order_detail_controller.h"
#include "modules/order_list_page/views/order_list_page_view.h"
#include "support/qml_warning_collector.h"

using namespace orderhistory;
using app::OrderListPageController;

namespace {

class OrderListPageTest : public OrderHistoryFixture
{
protected:
    void SetUp() override
    {
        OrderHistoryFixture::SetUp();
        // Page n holds orders 1000 × (n + 1) onwards; `pages` of them are full, the next is short.
        server.route(OrderListPageController::kListPath, [this](const FakeHttpRequest &request) {
            // Read here, as the request arrives: a check after the reply could miss a short overlay.
            loadingWhenAsked.append(app::CommonUtil::isLoadingShowing());
            if (!replies.isEmpty())
                return replies.takeFirst();
            const int pageNo = formOf(request).value("pageNo").toInt();
            const int count = pageNo < pages ? OrderListPageController::kPageSize : 3;
            FakeHttpReply reply = ok({{"orders", orders(1000 * (pageNo + 1), count)}});
            return delay.count() ? reply.delayed(delay) : reply;
        });
        // The detail the list opens loads its order.
        server.route(app::OrderDetailController::kDetailPath, [](const FakeHttpRequest &) {
            return ok({{"id", 1000}, {"taskStatus", 2}});
        });
    }

    OrderListPageController *openList(const QVariantMap &arguments = {})
    {
        auto *view = open<app::OrderListPageView>(arguments);
        if (!view)
            return nullptr;
        controller = view->controller();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return controller->loadState() == app::LoadState::success && !controller->orders().isEmpty(); },
            kWaitMs));
        return controller;
    }

    [[nodiscard]] QList<int> pagesAsked() const
    {
        QList<int> out;
        for (const FakeHttpRequest &request : requestsTo(OrderListPageController::kListPath))
            out.append(formOf(request).value("pageNo").toInt());
        return out;
    }

    [[nodiscard]] qint64 firstId() const { return controller->orders().value(0).id.value_or(-1); }

    QList<FakeHttpReply> replies;
    /// Whether the loading overlay showed when each list request reached the server.
    QList<bool> loadingWhenAsked;
    int pages = 5;
    std::chrono::milliseconds delay{0};
    OrderListPageController *controller = nullptr;
};

} // namespace

TEST(OrderListTitleTest, PeriodAndOutcomeMakeTheTitle)
{
    const QString start = "2024-05-01 00:00:00";
    const QString end = "2024-05-31 23:59:59";
    const QStringList periods{"今日", "本月", "上月", "2024-05-01 - 2024-05-31"};
    const QList<std::pair<app::OptInt, QString>> statuses{
        {0, "完成"}, {1, "超时"}, {2, "异常"}, {3, ""}, {4, "取消"}, {5, "蜂鸟"}, {6, "自提"}, {std::nullopt, "完成"}};
    for (int period = 1; period <= 4; ++period) {
        for (const auto &[status, text] : statuses) {
            SCOPED_TRACE(
                QStringLiteral("period %1 status %2").arg(period).arg(status ? int(*status) : -1).toStdString());
            EXPECT_EQ(OrderListPageController::titleFor(period, status, start, end),
                      periods.at(period - 1) + text + "订单");
        }
    }
    EXPECT_EQ(OrderListPageController::titleFor(std::nullopt, std::nullopt, std::nullopt, std::nullopt),
              "今日完成订单");
    EXPECT_EQ(OrderListPageController::titleFor(7, 1, std::nullopt, std::nullopt), "超时订单");
}

TEST_F(OrderListPageTest, WithoutArgumentsItAsksForTodaysFinishedOrdersWithoutPeriodOrStatus)
{
    ASSERT_NE(openList(), nullptr);
    EXPECT_EQ(controller->title(), "今日完成订单");
    const auto sent = requestsTo(OrderListPageController::kListPath);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(formOf(sent.at(0)), (QVariantMap{{"pageSize", "20"}, {"pageNo", "0"}}));
    EXPECT_EQ(controller->orders().size(), 20);
    EXPECT_EQ(controller->nextPage(), 1);
}

TEST_F(OrderListPageTest, TheArgumentsGoOnTheWireAsReceived)
{
    ASSERT_NE(
        openList(
            {{"period", 4}, {"status", 5}, {"startTime", "2024-05-01 00:00:00"}, {"endTime", "2024-05-31 23:59:59"}}),
        nullptr);
    EXPECT_EQ(controller->title(), "2024-05-01 - 2024-05-31蜂鸟订单");
    EXPECT_EQ(formOf(requestsTo(OrderListPageController::kListPath).value(0)),
              (QVariantMap{{"period", "4"},
                           {"status", "5"},
                           {"pageSize", "20"},
                           {"pageNo", "0"},
                           {"startTime", "2024-05-01 00:00:00"},
                           {"endTime", "2024-05-31 23:59:59"}}));
    EXPECT_EQ(textOf("title"), "2024-05-01 - 2024-05-31蜂鸟订单");
}

TEST_F(OrderListPageTest, PagesFollowEachOtherAndAReloadStartsAgain)
{
    ASSERT_NE(openList({{"period", 2}, {"status", 4}}), nullptr);
    for (int n = 1; n <= 3; ++n) {
        controller->loadMore();
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller->nextPage() == n + 1; }, kWaitMs));
    }
    EXPECT_EQ(pagesAsked(), (QList<int>{0, 1, 2, 3}));
    ASSERT_EQ(controller->orders().size(), 80);
    EXPECT_EQ(controller->orders().at(20).id, 2000);

    // A failed load more keeps the list and the page to ask for.
    replies.append(refused());
    controller->loadMore();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pagesAsked().size() == 5; }, kWaitMs));
    QTest::qWait(200);
    EXPECT_EQ(pagesAsked().last(), 4);
    EXPECT_EQ(controller->nextPage(), 4);
    EXPECT_EQ(controller->orders().size(), 80);
    EXPECT_EQ(controller->loadState(), app::LoadState::success);

    // Pull down: page 0 again, the list replaced, no loading view on the way.
    controller->refresh();
    EXPECT_EQ(controller->loadState(), app::LoadState::success);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->nextPage() == 1; }, kWaitMs));
    EXPECT_EQ(pagesAsked().last(), 0);
    EXPECT_EQ(controller->orders().size(), 20);

    // A failed reload shows the error view; its retry reloads page 0.
    replies.append(refused());
    controller->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->loadState() == app::LoadState::error; }, kWaitMs));
    EXPECT_EQ(controller->orders().size(), 20);
    QTest::qWait(450); // the state container's fade
    tap(find("retryTapArea"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->loadState() == app::LoadState::success; }, kWaitMs));
    EXPECT_EQ(pagesAsked().last(), 0);
}

TEST_F(OrderListPageTest, AnOlderPageNeverLandsInAReloadedList)
{
    ASSERT_NE(openList(), nullptr);
    delay = 400ms;
    controller->loadMore();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pagesAsked().size() == 2; }, kWaitMs));
    delay = 0ms;
    controller->refresh();
    QTest::qWait(700);
    EXPECT_EQ(controller->orders().size(), 20);
    EXPECT_EQ(controller->nextPage(), 1);
    EXPECT_EQ(firstId(), 1000);
}

TEST_F(OrderListPageTest, TheDetailOpensFreshAndATrueResultReloadsUnderTheOverlay)
{
    ASSERT_NE(openList(), nullptr);
    auto &navigator = pagekit::Navigator::instance();
    auto &container = pagekit::Container::instance();
    // A detail controller left registered from an earlier visit is replaced.
    auto stale = container.put<app::OrderDetailController>(std::make_unique<app::OrderDetailController>(),
                                                           pagekit::Container::Scope::Permanent);
    controller->goToDetail(2);
    ASSERT_EQ(navigator.currentRoute(), "/OrderDetailView");
    EXPECT_EQ(navigator.topRoute()->arguments().value("taskModel").value<app::TaskModel>().id, 1002);
    EXPECT_NE(container.find<app::OrderDetailController>(), stale);

    // Back without a result: nothing is loaded.
    server.clearRequests();
    navigator.back();
    QTest::qWait(300);
    EXPECT_TRUE(pagesAsked().isEmpty());

    // Closed with true: page 0 again, with the overlay.
    const qsizetype detailsBefore = requestsTo(app::OrderDetailController::kDetailPath).size();
    controller->goToDetail(0);
    // The detail has loaded its order (its overlay gone) before the station master acts on it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return requestsTo(app::OrderDetailController::kDetailPath).size() == detailsBefore + 1
                   && !app::CommonUtil::isLoadingShowing();
        },
        kWaitMs));
    loadingWhenAsked.clear();
    navigator.back(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pagesAsked().size() == 1; }, kWaitMs));
    EXPECT_EQ(loadingWhenAsked, (QList<bool>{true}));
    EXPECT_EQ(pagesAsked(), (QList<int>{0}));
    settle();
}

TEST_F(OrderListPageTest, RepliesAfterThePageClosedTouchNothing)
{
    ASSERT_NE(openList(), nullptr);
    delay = 300ms;
    controller->loadMore();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pagesAsked().size() == 2; }, kWaitMs));
    auto *view = qobject_cast<app::OrderListPageView *>(pagekit::Navigator::instance().topRoute()->view());
    const auto kept = view->sharedController();
    pagekit::Navigator::instance().back();
    QTest::qWait(600);
    EXPECT_EQ(kept->orders().size(), 20);
    EXPECT_EQ(kept->nextPage(), 1);
}

TEST_F(OrderListPageTest, TheListShowsCardsOrItsEmptyViewAndOpensSearch)
{
    QmlWarningCollector warnings;
    ASSERT_NE(openList({{"period", 1}, {"status", 1}}), nullptr);
    EXPECT_EQ(textOf("title"), "今日超时订单");
    ASSERT_NE(find("orderCard0"), nullptr);
    render("history-list");

    // On the card's header (the body holds the call and navigation buttons).
    tapAt(find("orderCard1"), QPointF(40, 24));
    ASSERT_EQ(pagekit::Navigator::instance().currentRoute(), "/OrderDetailView");
    pagekit::Navigator::instance().back();
    QTest::qWait(100);

    tap(find("searchButton"));
    EXPECT_EQ(pagekit::Navigator::instance().currentRoute(), "/SearchPageView");
    pagekit::Navigator::instance().back();
    QTest::qWait(100);

    replies.append(ok({{"orders", QJsonArray{}}}));
    controller->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->orders().isEmpty(); }, kWaitMs));
    EXPECT_EQ(controller->loadState(), app::LoadState::success);
    render("history-list-empty");
    EXPECT_EQ(warnings.warnings(), QStringList());
}
