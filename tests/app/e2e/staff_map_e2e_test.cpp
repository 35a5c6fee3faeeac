// The rider map page against the station simulator: from the rider tab a rider's page opens with
// the simulator's plan drawn (a station, numbered orders, leg labels, the line to the first
// point), an order marker opens the order's detail, and back leads to the rider page again.
#include "e2e_fixture.h"

#include "modules/rider_detail_with_map/views/rider_detail_with_map_view.h"

#include <QJsonArray>
#include <QJsonObject>

using e2e::AppE2E;
using e2e::itemWithText;
using e2e::requestsOf;
using pagekit::Navigator;
using plugins::map_view::MapMarker;

namespace {

using StaffMapE2E = AppE2E;

QStringList markerIds(const app::WorkerMapController *c)
{
    QStringList out;
    for (const MapMarker &m : c->markerList())
        out.append(m.id);
    out.sort();
    return out;
}

} // namespace

TEST_F(StaffMapE2E, RiderListOpensTheRiderMapWhoseOrderMarkerOpensTheOrder)
{
    ASSERT_FALSE(sim->control(QStringLiteral("reset")).isUndefined());
    logIn("13800000001", QStringLiteral("/MainTabView"));
    QQuickItem *home = topItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return home->isVisible() && home->window() == window(); }, kWaitMs));
    tap(e2e::pageChild(home, QStringLiteral("tabItem1")));
    QQuickItem *riders = e2e::pageChild(e2e::pageChild(home, QStringLiteral("tabPage1")), QStringLiteral("page0"));
    QQuickItem *name = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (name = itemWithText(riders, "name", "张骑手")) != nullptr; }, kWaitMs));
    tap(name);
    ASSERT_TRUE(waitForRoute(QStringLiteral("/RiderDetailWithMapView")));
    auto *view = qobject_cast<app::RiderDetailWithMapView *>(Navigator::instance().topRoute()->view());
    ASSERT_NE(view, nullptr);
    app::RiderDetailWithMapController *c = view->controller();
    // The simulator's plan [station, order, order]: the station icon, orders 2 and 3, two legs
    // and the line from the rider to the station.
    const QStringList expected{"approach-label", "leg-1", "leg-2", "person", "plan-1", "plan-2", "plan-3"};
    ASSERT_TRUE(QTest::qWaitFor([&] { return markerIds(c) == expected; }, kWaitMs)) << markerIds(c).join(',').toStdString();
    EXPECT_TRUE(c->polylineMap().contains("plan"));
    EXPECT_TRUE(c->polylineMap().contains("approach"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c->mask(); }, kWaitMs));
    shot(QStringLiteral("rider-detail-with-map"));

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
    Navigator::instance().back();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));
    logOut();
}
