// The station master's statistics tab against the station simulator: its sixteen tiles agree
// with the station's counters, follow an order that moves, reload on a pull, and open the live
// board. The home hosts the tab as its first page; here the tab is opened over the home.
#include "e2e_fixture.h"

#include "data/models/order_status.h"
#include "modules/statistics/views/statistics_view.h"
#include "support/figure_shown.h"

#include <QJsonArray>
#include <QJsonDocument>

using app::OrderStatus;
using e2e::AppE2E;
using e2e::requestCount;
using pagekit::Navigator;

namespace {

using StatisticsE2E = AppE2E;

/// The text of every tile of the tab, by counter key.
QJsonObject tileCounts(QQuickItem *page)
{
    QJsonObject shown;
    for (const app::OrderStatusInfo &info : app::orderStatusTable()) {
        auto *tile = e2e::pageChild(page, QStringLiteral("tile_%1").arg(int(info.status)));
        auto *count = e2e::pageChild(tile, QStringLiteral("count"));
        shown.insert(info.counterKey, count ? count->property("text").toString() : QStringLiteral("<missing>"));
    }
    return shown;
}

/// The simulator's counters as the tiles write them (the station's counts stay below 1000).
QJsonObject expectedTiles(const QJsonObject &counts)
{
    QJsonObject expected;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        expected.insert(it.key(), QString::number(it.value().toInteger()));
    return expected;
}

} // namespace

TEST_F(StatisticsE2E, TilesFollowTheStationRefreshAndOpenTheBoard)
{
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001", QStringLiteral("/MainTabView")));
    Navigator::instance().to(pagekit::builder<app::StatisticsView>());
    ASSERT_TRUE(waitForRoute(QStringLiteral("/StatisticsView")));
    QPointer<QQuickItem> page = topItem();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen(page); }, kWaitMs));

    // The tab asked for the counters itself: every tile shows the station's number.
    const QJsonObject counts = sim->control(QStringLiteral("counts"), {{"shopId", 101}}).toObject();
    ASSERT_EQ(counts.size(), 16);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tileCounts(page) == expectedTiles(counts); }, kWaitMs))
        << QJsonDocument(tileCounts(page)).toJson().toStdString();
    EXPECT_EQ(e2e::textOf(pageItem("shopName")), "望京配送站");

    // The station's own origins: each cell of the row shows its rate whole.
    const auto statistics = topController<app::StatisticsView>();
    ASSERT_TRUE(statistics.stillThere());
    ASSERT_TRUE(waitUntil(
        statistics, [&] { return statistics->onTimeRateCells().size() >= 2; }, kWaitMs));
    QTest::qWait(100); // the row's layout
    ASSERT_TRUE(statistics.stillThere());
    QStringList rates;
    for (const QVariant &origin : statistics->onTimeRateCells())
        rates.append(origin.toMap().value("rate").toString());
    ASSERT_NO_FATAL_FAILURE(
        expectEachFigureWhole(itemsLeftToRight(pageItem("originRow"), QStringLiteral("originCell")), rates));
    shot(QStringLiteral("10-statistics"));

    // An order at the counter is handed to a rider: the push moves both tiles.
    QJsonValue pending;
    for (const QJsonValue &order : sim->control(QStringLiteral("orders"), {{"shopId", 101}}).toArray()) {
        if (order.toObject().value("taskStatus").toInt() == 0) {
            pending = order.toObject().value("id");
            break;
        }
    }
    ASSERT_FALSE(pending.isUndefined());
    ASSERT_FALSE(sim->control(QStringLiteral("order-state"), {{"orderId", pending.toInteger()}, {"taskStatus", 1}})
                     .isUndefined());
    const QJsonObject moved = sim->control(QStringLiteral("counts"), {{"shopId", 101}}).toObject();
    ASSERT_EQ(moved.value("pending").toInt(), counts.value("pending").toInt() - 1);
    ASSERT_EQ(moved.value("taking").toInt(), counts.value("taking").toInt() + 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tileCounts(page) == expectedTiles(moved); }, kWaitMs));

    // Pulling the list down asks for both again.
    const int historyBefore = requestCount(sim, QStringLiteral("/shop/order/history"));
    const int countBefore = requestCount(sim, QStringLiteral("/shop/order/count"));
    QQuickItem *list = pageItem("refreshList");
    ASSERT_TRUE(found(list, QStringLiteral("refreshList")));
    dragBy(list->mapToScene(QPointF(list->width() / 2, 40)).toPoint(), 300);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return requestCount(sim, QStringLiteral("/shop/order/history")) == historyBefore + 1
                   && requestCount(sim, QStringLiteral("/shop/order/count")) == countBefore + 1;
        },
        kWaitMs));
    shot(QStringLiteral("11-statistics-refreshed"));
    QTest::qWait(1500); // the indicator gives its place back

    // The rider tile "待取货" opens the board on its state.
    tap(e2e::pageChild(page, QStringLiteral("tile_%1").arg(int(OrderStatus::taking))));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/RealTimeOrdersView")));
    const QVariantMap arguments = Navigator::instance().topRoute()->arguments();
    EXPECT_EQ(arguments.value("status").value<OrderStatus>(), OrderStatus::taking);
    EXPECT_EQ(arguments.value("title").toString(), "骑手订单");
    shot(QStringLiteral("12-board-from-tile"));
}
