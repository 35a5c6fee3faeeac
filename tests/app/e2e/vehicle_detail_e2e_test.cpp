// The station vehicle detail against the station simulator: from the vehicle tab a vehicle's
// page opens with its plan drawn; its first box's capacity goes up by one; "开启" opens the box
// in the simulator; an opening whose reply is lost is not sent again; back leads home.
#include "e2e_fixture.h"

#include "modules/vehicle_detail/views/vehicle_detail_view.h"
#include "modules/vehicle_location_map/views/vehicle_location_map_view.h"
#include "utils/common_util.h"

#include <QJsonArray>
#include <QJsonObject>

using e2e::AppE2E;
using e2e::itemWithText;
using e2e::requestsOf;
using pagekit::Navigator;

namespace {

class VehicleDetailE2E : public AppE2E
{
protected:
    /// Logs in as the station master and shows the vehicle tab.
    void openVehicleTab()
    {
        ASSERT_FALSE(sim->control(QStringLiteral("reset")).isUndefined());
        ASSERT_NO_FATAL_FAILURE(logIn("13800000001", QStringLiteral("/MainTabView")));
        QPointer<QQuickItem> home = topItem();
        ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen(home); }, kWaitMs));
        tap(e2e::pageChild(home, QStringLiteral("tabItem4")));
        vehicles = e2e::pageChild(e2e::pageChild(home, QStringLiteral("tabPage4")), QStringLiteral("page0"));
        ASSERT_NE(vehicles, nullptr);
    }

    /// Taps the vehicle named `name` in the list and waits for its page.
    void openVehicle(const QString &name)
    {
        QQuickItem *row = nullptr;
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return (row = itemWithText(vehicles, "shortName", name)) != nullptr; }, kWaitMs));
        tap(row);
        ASSERT_TRUE(waitForRoute(QStringLiteral("/VehicleDetailView")));
    }

    /// The vehicle list of the tab; null once the tab's page is gone.
    QPointer<QQuickItem> vehicles;
};

} // namespace

TEST_F(VehicleDetailE2E, VehicleTabOpensTheDetailWhoseBoxesChangeAndOpen)
{
    ASSERT_NO_FATAL_FAILURE(openVehicleTab());
    ASSERT_FALSE(sim->control(QStringLiteral("clear-requests"), {{"rules", true}}).isUndefined());
    ASSERT_NO_FATAL_FAILURE(openVehicle(QStringLiteral("无人车01")));
    const auto c = topController<app::VehicleDetailView>();
    ASSERT_TRUE(c.stillThere());
    // The plan of vehicle 301: three stations, the middle one current; two butlers.
    ASSERT_TRUE(waitUntil(
        c, [&] { return c->markerList().size() == 11; }, kWaitMs))
        << (c ? int(c->markerList().size()) : -1);
    EXPECT_EQ(c->currentStationIndex(), 1);
    EXPECT_TRUE(c->polylineMap().contains("trip"));
    ASSERT_TRUE(waitUntil(
        c, [&] { return !c->mask(); }, kWaitMs));
    ASSERT_EQ(c->cabinetList().size(), 3);
    shot(QStringLiteral("vehicle-detail"));

    // The sheet: dragged by its grab area up to the middle snap, then to the top one.
    const HeldItem sheet(pageItem("vehicleSheet"));
    ASSERT_NE(sheet.get(), nullptr);
    const auto dragSheetTo = [&](int snap, double fraction) {
        ASSERT_TRUE(sheet.stillThere());
        QQuickItem *grab = e2e::pageChild(sheet.get(), QStringLiteral("grabArea"));
        ASSERT_TRUE(found(grab, QStringLiteral("grabArea")));
        const QPoint from = grab->mapToScene(QPointF(grab->width() / 2, grab->height() - 8)).toPoint();
        dragBy(from, -int((fraction - sheet->property("fraction").toDouble()) * sheet->height()));
        ASSERT_TRUE(waitUntil(
            sheet, [&] { return sheet->property("snapIndex").toInt() == snap; }, kWaitMs));
        QTest::qWait(2000); // the settling animation
    };
    dragSheetTo(1, 0.6);
    shot(QStringLiteral("vehicle-detail-sheet-middle"));
    dragSheetTo(2, 0.85);
    shot(QStringLiteral("vehicle-detail-sheet-top"));

    // Capacity + 1 on the second box (19 → 20): sent, shown, no reload.
    tap(pageItem("cabinet1")
            ? e2e::pageChild(e2e::pageChild(pageItem("cabinet1"), QStringLiteral("capacity")), QStringLiteral("plus"))
            : nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return requestsOf(sim, "/shop/vehicle/cabinet/update_config").size() == 1; }, kWaitMs));
    const QJsonObject sent =
        requestsOf(sim, "/shop/vehicle/cabinet/update_config").at(0).toObject().value("params").toObject();
    EXPECT_EQ(sent.value("maxOrderCount").toString(), "20");
    ASSERT_TRUE(waitUntil(
        c, [&] { return c->cabinetList().at(1)->maxOrderCount == 20; }, kWaitMs));

    // "开启" of the first box: confirm, the simulator opens it, the page reloads.
    tap(e2e::pageChild(pageItem("cabinet0"), QStringLiteral("openButton")));
    QQuickItem *button = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (button = pageItem("confirmButton")) != nullptr; }, kWaitMs));
    HeldItem confirm(button);
    QTest::qWait(400);
    shot(QStringLiteral("vehicle-detail-open-box"));
    ASSERT_TRUE(confirm.stillThere());
    tap(confirm.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim->control(QStringLiteral("cabinet-openings")).toArray().size() == 1; },
                                kWaitMs));
    const QJsonObject opened = sim->control(QStringLiteral("cabinet-openings")).toArray().at(0).toObject();
    EXPECT_EQ(opened.value("vehicleId").toInt(), 301);
    EXPECT_EQ(opened.value("cabinetIndex").toInt(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(sim, "/vehicle/detail").size() >= 2; }, kWaitMs));

    // A lost reply: the opening is not sent again.
    ASSERT_FALSE(sim->control(QStringLiteral("drop"), {{"path", "/cabinet/open"}}).isUndefined());
    QTest::qWait(300);
    tap(e2e::pageChild(pageItem("cabinet2"), QStringLiteral("openButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return (button = pageItem("confirmButton")) != nullptr; }, kWaitMs));
    confirm = HeldItem(button);
    QTest::qWait(400);
    ASSERT_TRUE(confirm.stillThere());
    tap(confirm.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(sim, "/cabinet/open").size() >= 2; }, kWaitMs));
    QTest::qWait(2500); // a second sending would have come by now
    EXPECT_EQ(requestsOf(sim, "/cabinet/open").size(), 2);
    EXPECT_FALSE(app::CommonUtil::isLoadingShowing());

    // A butler's marker opens the butler's page.
    const plugins::map_view::MapMarker *butler = nullptr;
    ASSERT_TRUE(c.stillThere());
    for (const auto &m : c->markerList()) {
        if (m.id == QStringLiteral("butler-0"))
            butler = &m;
    }
    ASSERT_TRUE(butler && butler->onTap);
    butler->onTap();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/ButlerDetailView")));
    Navigator::instance().back();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/VehicleDetailView")));

    Navigator::instance().back();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));

    // The location map, by its route name (no page opens it): one marker, following the centre.
    app::Location at;
    at.lat = 39.9985;
    at.lng = 116.4615;
    Navigator::instance().toNamed(QStringLiteral("/vehicle-location-map"),
                                  {{"location", QVariant::fromValue(at)}, {"canModify", true}});
    ASSERT_TRUE(waitForRoute(QStringLiteral("/vehicle-location-map")));
    const auto map = topController<app::VehicleLocationMapView>();
    ASSERT_TRUE(map.stillThere());
    ASSERT_TRUE(waitUntil(
        map, [&] { return map->markerList().size() == 1 && !map->mask(); }, kWaitMs));
    QTest::qWait(300);
    shot(QStringLiteral("vehicle-location-map"));
    Navigator::instance().back();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));

    ASSERT_NO_FATAL_FAILURE(logOut());
    ASSERT_FALSE(sim->control(QStringLiteral("reset")).isUndefined());
}

TEST_F(VehicleDetailE2E, BarsOverTheMapAndTheOnLineSwitch)
{
    ASSERT_NO_FATAL_FAILURE(openVehicleTab());
    const auto shown = [&](const char *name) {
        QQuickItem *item = pageItem(name);
        return item && item->isVisible();
    };

    // 无人车03: to depart and to return in 65 s, no dispatch window.
    ASSERT_NO_FATAL_FAILURE(openVehicle(QStringLiteral("无人车03")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("departBar") && shown("returnBar"); }, kWaitMs));
    EXPECT_FALSE(shown("dispatchBar"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return e2e::isHidden(pageItem("mask")); }, kWaitMs));
    QTest::qWait(300);
    shot(QStringLiteral("vehicle-detail-times"));
    Navigator::instance().back();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));

    // 无人车02: its dispatch window runs, which hides the times; it is working, so "下线".
    ASSERT_FALSE(sim->control(QStringLiteral("vehicle-times"), {{"vehicleId", 302}, {"depart", 65}, {"return", 65}})
                     .isUndefined());
    ASSERT_NO_FATAL_FAILURE(openVehicle(QStringLiteral("无人车02")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("dispatchBar"); }, kWaitMs));
    EXPECT_FALSE(shown("departBar"));
    EXPECT_FALSE(shown("returnBar"));
    const HeldItem workSwitch(pageItem("workSwitch"));
    ASSERT_TRUE(found(workSwitch.get(), "workSwitch"));
    ASSERT_TRUE(waitUntil(
        workSwitch, [&] { return workSwitch->property("text").toString() == QStringLiteral("下线"); }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return e2e::isHidden(pageItem("mask")); }, kWaitMs));
    QTest::qWait(300);
    shot(QStringLiteral("vehicle-detail-dispatch"));

    // Off line, with unfinished orders back to the counter: the page shows "上线" after the reload.
    ASSERT_FALSE(sim->control(QStringLiteral("clear-requests"), {{"rules", true}}).isUndefined());
    ASSERT_TRUE(workSwitch.stillThere());
    tap(workSwitch.get());
    QQuickItem *button = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (button = pageItem("confirmButton")) != nullptr; }, kWaitMs));
    HeldItem confirm(button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return (button = pageItem("dealOrders")) != nullptr; }, kWaitMs));
    const HeldItem dealOrders(button);
    QTest::qWait(400);
    ASSERT_TRUE(dealOrders.stillThere());
    tap(e2e::pageChild(dealOrders.get(), QStringLiteral("square")));
    shot(QStringLiteral("vehicle-detail-offline-dialog"));
    ASSERT_TRUE(confirm.stillThere());
    tap(confirm.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(sim, "/vehicle/status_switch").size() == 1; }, kWaitMs));
    const QJsonObject sent = requestsOf(sim, "/vehicle/status_switch").at(0).toObject().value("params").toObject();
    EXPECT_EQ(sent.value("startWork").toString(), "false");
    EXPECT_EQ(sent.value("dealOrders").toString(), "true");
    ASSERT_TRUE(waitUntil(
        workSwitch, [&] { return workSwitch->property("text").toString() == QStringLiteral("上线"); }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([] { return !app::CommonUtil::isLoadingShowing(); }, kWaitMs));

    // "结束派单": the window closes and the times show again.
    tap(e2e::pageChild(pageItem("dispatchBar"), QStringLiteral("finishDispatch")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return (button = pageItem("confirmButton")) != nullptr; }, kWaitMs));
    confirm = HeldItem(button);
    QTest::qWait(400);
    ASSERT_TRUE(confirm.stillThere());
    tap(confirm.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("departBar") && !shown("dispatchBar"); }, kWaitMs));

    Navigator::instance().back();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));
    ASSERT_NO_FATAL_FAILURE(logOut());
    ASSERT_FALSE(sim->control(QStringLiteral("reset")).isUndefined());
}
