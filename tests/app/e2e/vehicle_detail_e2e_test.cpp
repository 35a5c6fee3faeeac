// The station vehicle detail against the station simulator: from the vehicle tab a vehicle's
// page opens with its plan drawn; its first box's capacity goes up by one; "开启" opens the box
// in the simulator; an opening whose reply is lost is not sent again; back leads home.
#include "e2e_fixture.h"

#include "modules/vehicle_detail/views/vehicle_detail_view.h"

#include <QJsonArray>
#include <QJsonObject>

using e2e::AppE2E;
using pagekit::Navigator;

namespace {

using VehicleDetailE2E = AppE2E;

QJsonArray requestsOf(StationSimProcess *sim, const QString &path)
{
    return sim->control(QStringLiteral("requests"), {{"path", path}}).toArray();
}

QQuickItem *itemWithText(QQuickItem *in, const QString &name, const QString &text)
{
    for (QQuickItem *item : findAllItems(in, name)) {
        if (item->property("text").toString() == text)
            return item;
    }
    return nullptr;
}

} // namespace

TEST_F(VehicleDetailE2E, VehicleTabOpensTheDetailWhoseBoxesChangeAndOpen)
{
    ASSERT_FALSE(sim->control(QStringLiteral("reset")).isUndefined());
    logIn("13800000001", QStringLiteral("/MainTabView"));
    QQuickItem *home = Navigator::instance().topRoute()->view()->item();
    ASSERT_TRUE(QTest::qWaitFor([&] { return home->isVisible() && home->window() == window(); }, kWaitMs));
    tap(e2e::pageChild(home, QStringLiteral("tabItem4")));
    QQuickItem *vehicles = e2e::pageChild(e2e::pageChild(home, QStringLiteral("tabPage4")), QStringLiteral("page0"));
    QQuickItem *row = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (row = itemWithText(vehicles, "shortName", "无人车01")) != nullptr; }, kWaitMs));
    ASSERT_FALSE(sim->control(QStringLiteral("clear-requests"), {{"rules", true}}).isUndefined());
    tap(row);
    ASSERT_TRUE(waitForRoute(QStringLiteral("/VehicleDetailView")));
    auto *view = qobject_cast<app::VehicleDetailView *>(Navigator::instance().topRoute()->view());
    app::VehicleDetailController *c = view->controller();
    // The plan of vehicle 301: three stations, the middle one current; two butlers.
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->markerList().size() == 11; }, kWaitMs)) << c->markerList().size();
    EXPECT_EQ(c->currentStationIndex(), 1);
    EXPECT_TRUE(c->polylineMap().contains("trip"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c->mask(); }, kWaitMs));
    ASSERT_EQ(c->cabinetList().size(), 3);
    shot(QStringLiteral("vehicle-detail"));

    // Capacity + 1 on the second box (19 → 20): sent, shown, no reload.
    tap(pageItem("cabinet1") ? e2e::pageChild(e2e::pageChild(pageItem("cabinet1"), QStringLiteral("capacity")), QStringLiteral("plus")) : nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(sim, "/shop/vehicle/cabinet/update_config").size() == 1; }, kWaitMs));
    const QJsonObject sent = requestsOf(sim, "/shop/vehicle/cabinet/update_config").at(0).toObject().value("params").toObject();
    EXPECT_EQ(sent.value("maxOrderCount").toString(), "20");
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->cabinetList().at(1)->maxOrderCount == 20; }, kWaitMs));

    // "开启" of the first box: confirm, the simulator opens it, the page reloads.
    tap(e2e::pageChild(pageItem("cabinet0"), QStringLiteral("openButton")));
    QQuickItem *confirm = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (confirm = pageItem("confirmButton")) != nullptr; }, kWaitMs));
    QTest::qWait(400);
    shot(QStringLiteral("vehicle-detail-open-box"));
    tap(confirm);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim->control(QStringLiteral("cabinet-openings")).toArray().size() == 1; }, kWaitMs));
    const QJsonObject opened = sim->control(QStringLiteral("cabinet-openings")).toArray().at(0).toObject();
    EXPECT_EQ(opened.value("vehicleId").toInt(), 301);
    EXPECT_EQ(opened.value("cabinetIndex").toInt(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(sim, "/vehicle/detail").size() >= 2; }, kWaitMs));

    // A lost reply: the opening is not sent again.
    ASSERT_FALSE(sim->control(QStringLiteral("drop"), {{"path", "/cabinet/open"}}).isUndefined());
    QTest::qWait(300);
    tap(e2e::pageChild(pageItem("cabinet2"), QStringLiteral("openButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return (confirm = pageItem("confirmButton")) != nullptr; }, kWaitMs));
    QTest::qWait(400);
    tap(confirm);
    QTest::qWait(2500);
    EXPECT_EQ(requestsOf(sim, "/cabinet/open").size(), 2);
    EXPECT_FALSE(app::CommonUtil::isLoadingShowing());

    Navigator::instance().back();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));
    logOut();
    ASSERT_FALSE(sim->control(QStringLiteral("reset")).isUndefined());
}
