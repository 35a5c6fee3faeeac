// The rider map page against the station simulator: from the rider tab a rider's page opens with
// the simulator's plan drawn (a station, numbered orders, leg labels, the line to the first
// point), an order marker opens the order's detail, and back leads to the rider page again;
// there the order limit is raised, the running dispatch window ended and the rider forced off
// line, each sent to the simulator and shown on the page.
#include "e2e_fixture.h"

#include "modules/rider_detail_with_map/views/rider_detail_with_map_view.h"
#include "utils/overlay_state.h"

#include <QJsonArray>
#include <QJsonObject>

using e2e::AppE2E;
using e2e::itemWithText;
using e2e::requestsOf;
using pagekit::Navigator;
using plugins::map_view::MapMarker;

namespace {

using StaffMapE2E = AppE2E;

/// The ids of the markers of `c`, sorted; none when there is no controller.
QStringList markerIds(const app::WorkerMapController *c)
{
    QStringList out;
    if (!c)
        return out;
    for (const MapMarker &m : c->markerList())
        out.append(m.id);
    out.sort();
    return out;
}

} // namespace

TEST_F(StaffMapE2E, RiderListOpensTheRiderMapWhoseOrderMarkerOpensTheOrder)
{
    ASSERT_FALSE(sim->control(QStringLiteral("reset")).isUndefined());
    // 张骑手's dispatch window runs.
    ASSERT_FALSE(sim->control(QStringLiteral("set"), {{"kind", "rider"}, {"id", 20001}, {"waitingEndTime", "now+600"}})
                     .isUndefined());
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001", QStringLiteral("/MainTabView")));
    QPointer<QQuickItem> home = topItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen(home); }, kWaitMs));
    tap(e2e::pageChild(home, QStringLiteral("tabItem1")));
    // The rider list, looked up afresh while the wait lets the tab build it.
    const auto riders = [&] {
        return e2e::pageChild(e2e::pageChild(home, QStringLiteral("tabPage1")), QStringLiteral("page0"));
    };
    QQuickItem *name = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (name = itemWithText(riders(), "name", "张骑手")) != nullptr; }, kWaitMs));
    tap(name);
    ASSERT_TRUE(waitForRoute(QStringLiteral("/RiderDetailWithMapView")));
    const auto c = topController<app::RiderDetailWithMapView>();
    ASSERT_TRUE(c.stillThere());
    // The simulator's plan [station, order, order]: the station icon, orders 2 and 3, two legs
    // and the line from the rider to the station.
    const QStringList expected{"approach-label", "leg-1", "leg-2", "person", "plan-1", "plan-2", "plan-3"};
    ASSERT_TRUE(waitUntil(
        c, [&] { return markerIds(c.get()) == expected; }, kWaitMs))
        << markerIds(c.get()).join(',').toStdString();
    EXPECT_TRUE(c->polylineMap().contains("plan"));
    EXPECT_TRUE(c->polylineMap().contains("approach"));
    ASSERT_TRUE(waitUntil(
        c, [&] { return !c->mask(); }, kWaitMs));
    shot(QStringLiteral("rider-detail-with-map"));
    ASSERT_TRUE(c.stillThere());

    // The order marker of point 2 opens the order's detail with both models.
    const MapMarker *order = nullptr;
    for (const MapMarker &m : c->markerList())
        if (m.id == "plan-2")
            order = &m;
    ASSERT_TRUE(order && order->onTap);
    order->onTap();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/OrderDetailView")));
    const QJsonArray asked = requestsOf(sim, "/order/detail");
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.last().toObject().value("params").toObject().value("orderId").toString(), "900013");
    EXPECT_TRUE(Navigator::instance().topRoute()->arguments().contains("detailModel"));
    Navigator::instance().back();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/RiderDetailWithMapView")));
    QTest::qWait(400);

    // The order limit's "+": the simulator stores 6 and the row shows it.
    const auto limitText = [&] { return e2e::textOf(e2e::pageChild(pageItem("orderLimit"), QStringLiteral("count"))); };
    EXPECT_EQ(limitText(), "5");
    tap(e2e::pageChild(pageItem("orderLimit"), QStringLiteral("plus")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return limitText() == "6"; }, kWaitMs)) << limitText().toStdString();
    EXPECT_EQ(e2e::paramsSentTo(sim, QStringLiteral("/shop/user/update_config")),
              (QList<QJsonObject>{{{"userId", "20001"}, {"maxOrderCount", "6"}}}));
    EXPECT_EQ(sim->control(QStringLiteral("person"), {{"userId", 20001}}).toObject().value("maxOrderCount").toInt(), 6);

    // "结束派单" on the running window, confirmed: the panel goes and the window is over.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return pageItem("dispatchPanel") && pageItem("dispatchPanel")->isVisible(); }, kWaitMs));
    shot(QStringLiteral("rider-detail-dispatch-window"));
    tap(pageItem("finishDispatch"));
    HeldItem confirm(popupItem("confirmButton"));
    ASSERT_NE(confirm.get(), nullptr);
    EXPECT_EQ(e2e::textOf(popupItem("contentText")), "确定停止给张骑手派单?");
    ASSERT_TRUE(confirm.stillThere());
    tap(confirm.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pageItem("dispatchPanel") || !pageItem("dispatchPanel")->isVisible(); },
                                kWaitMs));
    EXPECT_EQ(e2e::paramsSentTo(sim, QStringLiteral("/shop/user/finish_dispatch")),
              (QList<QJsonObject>{{{"userId", "20001"}}}));
    EXPECT_EQ(sim->control(QStringLiteral("person"), {{"userId", 20001}}).toObject().value("waitingEndTime").toInt(),
              0);

    // "强制下线", confirmed: "强制下线成功！", the page reloads the rider, now resting.
    const int detailLoads = e2e::requestCount(sim, QStringLiteral("/user/detail"));
    QTest::qWait(400);
    tap(pageItem("offlineButton"));
    confirm = HeldItem(popupItem("confirmButton"));
    ASSERT_NE(confirm.get(), nullptr);
    EXPECT_EQ(e2e::textOf(popupItem("titleText")), "确定要将骑手张骑手 强制下线");
    shot(QStringLiteral("rider-detail-offline-confirm"));
    ASSERT_TRUE(confirm.stillThere());
    tap(confirm.get());
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return app::OverlayState::instance().toastText() == QStringLiteral("强制下线成功！"); }, kWaitMs));
    EXPECT_EQ(e2e::paramsSentTo(sim, QStringLiteral("/shop/user/offline")),
              (QList<QJsonObject>{{{"userId", "20001"}}}));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return e2e::requestCount(sim, QStringLiteral("/user/detail")) == detailLoads + 1; }, kWaitMs));
    EXPECT_EQ(sim->control(QStringLiteral("person"), {{"userId", 20001}}).toObject().value("workingState").toInt(-1),
              0);
    shot(QStringLiteral("rider-detail-offline"));

    Navigator::instance().back();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));
    ASSERT_NO_FATAL_FAILURE(logOut());
    ASSERT_FALSE(sim->control(QStringLiteral("reset")).isUndefined());
}
