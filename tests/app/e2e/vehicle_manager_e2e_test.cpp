// The vehicle manager's home against the station simulator: login lands on "车辆" with the
// shop's vehicles, the map icon opens the overview map with one marker per placed vehicle,
// "我的" shows the mine page, and a card opens the vehicle page, whose closing reloads the
// list once.
#include "e2e_fixture.h"

#include "modules/third_vehicle_list/controllers/third_vehicle_list_controller.h"
#include "modules/vehicle_overview_map/views/vehicle_overview_map_view.h"

#include <QJsonArray>

using e2e::AppE2E;
using e2e::requestCount;
using e2e::visibleTextsOf;
using pagekit::Navigator;

namespace {

using VehicleManagerE2E = AppE2E;

const QString kVehiclesPath = QStringLiteral("/veh_manager/get_vehicles");

} // namespace

TEST_F(VehicleManagerE2E, ListOverviewMapAndVehiclePageWithOneReload)
{
    ASSERT_FALSE(sim->control(QStringLiteral("clear-requests"), {{"rules", true}}).isUndefined());
    ASSERT_NO_FATAL_FAILURE(logIn("13800000002", QStringLiteral("/TenantModeTabView")));
    QPointer<QQuickItem> home = topItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen(home); }, kWaitMs));
    // The tab's page, held across the waits: null once it is gone, where the look-ups find nothing.
    const QPointer<QQuickItem> list = e2e::pageChild(home, QStringLiteral("tabPage0"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return visibleTextsOf(list, QStringLiteral("shortName")).contains("017"); }, kWaitMs));
    const QStringList batteries = visibleTextsOf(list, QStringLiteral("batteryText"));
    EXPECT_TRUE(batteries.contains("29.9%"));
    // Cards fill in after the list has laid them out: wait until the one alert is the only one shown.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return visibleTextsOf(list, QStringLiteral("alertText")) == QStringList{"急停按钮已按下"}; }, kWaitMs))
        << visibleTextsOf(list, QStringLiteral("alertText")).join('|').toStdString();
    EXPECT_EQ(requestCount(sim, kVehiclesPath), 1);
    shot(QStringLiteral("tenant-home"));

    // The overview map: one marker per vehicle with a location (313 has none).
    tap(e2e::pageChild(list, QStringLiteral("mapButton")));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/VehicleOverviewMapView")));
    const auto map = topController<app::VehicleOverviewMapView>();
    ASSERT_TRUE(map.stillThere());
    ASSERT_TRUE(waitUntil(
        map, [&] { return map->count() > 0; }, kWaitMs));
    int placed = 0;
    for (const app::VehicleModel &v : map->vehicles())
        placed += v.location ? 1 : 0;
    EXPECT_LT(placed, map->count());
    EXPECT_EQ(map->markers().size(), placed);
    shot(QStringLiteral("tenant-overview-map"));
    tap(pageItem("backButton"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/TenantModeTabView")));
    const int afterMap = requestCount(sim, kVehiclesPath);
    EXPECT_EQ(afterMap, 2); // the map's own load; returning does not reload the list

    // "我的" shows the mine page; back to "车辆".
    tap(e2e::pageChild(home, QStringLiteral("tabItem1")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return e2e::propertyOf(e2e::pageChild(home, QStringLiteral("tabStack")), "currentIndex").toInt() == 1; },
        kWaitMs));
    shot(QStringLiteral("tenant-mine"));
    tap(e2e::pageChild(home, QStringLiteral("tabItem0")));

    // A card opens the vehicle page; leaving it reloads the list once.
    tap(e2e::pageChild(list, QStringLiteral("vehicleCard")));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/ThirdVehicleInfoView")));
    shot(QStringLiteral("tenant-vehicle-page"));
    Navigator::instance().back();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/TenantModeTabView")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestCount(sim, kVehiclesPath) == afterMap + 1; }, kWaitMs));
    QTest::qWait(300);
    EXPECT_EQ(requestCount(sim, kVehiclesPath), afterMap + 1);

    ASSERT_NO_FATAL_FAILURE(logOut());
}
