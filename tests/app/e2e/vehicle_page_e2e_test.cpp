// The vehicle manager's vehicle page against the station simulator: a card opens the page,
// whose map shows the vehicle, its target, the departure bubbles and the route; the 5 s poll
// follows the vehicle as the simulator drives it, its cargo box is unlocked and its trip
// cancelled from the page; and a vehicle switched on from the page shows the progress sheet,
// which closes by itself once the vehicle is on and operable, and is then switched off again; a
// cellular drive from the page, under which the page polls, leaves its bubbles at their size.
#include "e2e_fixture.h"

#include "modules/third_vehicle_info/controllers/third_vehicle_info_controller.h"
#include "modules/third_vehicle_info/views/third_vehicle_info_view.h"
#include "modules/vehicle_control/controllers/vehicle_control_controller.h"
#include "modules/vehicle_control/views/vehicle_control_view.h"
#include "utils/overlay_state.h"

#include <QJsonArray>
#include <QSignalSpy>

using e2e::AppE2E;
using e2e::requestCount;
using pagekit::Navigator;

namespace {

using VehiclePageE2E = AppE2E;

const QString kInfoPath = QStringLiteral("/veh_manager/get_vehicle_info");

/// The sizes in pixels ("W×H") of the page's departure bubbles, in marker order.
QStringList departureBubbleSizes(const app::ThirdVehicleInfoController &page)
{
    QStringList sizes;
    for (const plugins::map_view::MapMarker &marker : page.markers()) {
        if (!marker.id.startsWith(QLatin1String("depart-")))
            continue;
        const QSize size = QImage::fromData(marker.icon.toVariant().toMap().value("bytes").toByteArray(), "PNG").size();
        sizes.append(QStringLiteral("%1×%2").arg(size.width()).arg(size.height()));
    }
    return sizes;
}

} // namespace

class VehiclePageFlow : public VehiclePageE2E
{
protected:
    /// Logs in as the vehicle manager and opens the page of the vehicle whose card reads `name`;
    /// its controller, held for the test's waits (support/ui_steps.h, Held): the test asserts
    /// stillThere(), which fails saying why when the page did not open.
    Held<app::ThirdVehicleInfoController> openVehicle(const QString &name)
    {
        EXPECT_FALSE(sim->control(QStringLiteral("clear-requests"), {{"rules", true}}).isUndefined());
        logIn("13800000002", QStringLiteral("/TenantModeTabView"));
        if (HasFatalFailure())
            return Held<app::ThirdVehicleInfoController>::missing(QStringLiteral("page of ") + name,
                                                                  QStringLiteral("the login failed"));
        QPointer<QQuickItem> home = topItem();
        QQuickItem *card = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (card = e2e::vehicleCardNamed(home, name)) != nullptr; }, kWaitMs));
        tap(card);
        EXPECT_TRUE(waitForRoute(QStringLiteral("/ThirdVehicleInfoView")));
        return topController<app::ThirdVehicleInfoView>();
    }
};

TEST_F(VehiclePageFlow, TheMapShowsTheTripAndThePollFollowsTheVehicle)
{
    const auto page = openVehicle(QStringLiteral("无人车02"));
    ASSERT_TRUE(page.stillThere());
    // The first load: the vehicle, its target and three "发" bubbles; the trip's four legs.
    ASSERT_TRUE(waitUntil(
        page, [&] { return page->markers().size() == 5; }, kWaitMs))
        << (page ? int(page->markers().size()) : -1);
    EXPECT_EQ(page->markers().at(0).zIndex, 999);
    EXPECT_EQ(page->polylines().size(), 4);
    EXPECT_EQ(page->currentPlan().id, 9001);
    const auto before = page->vehicle().location;
    const int loads = requestCount(sim, kInfoPath);
    shot(QStringLiteral("vehicle-page-trip"));
    // One poll (5 s), the vehicle having moved on the simulator's clock meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestCount(sim, kInfoPath) == loads + 1; }, 8000));
    ASSERT_TRUE(waitUntil(
        page, [&] { return page->vehicle().location != before; }, kWaitMs));
    EXPECT_EQ(page->markers().size(), 5);
    shot(QStringLiteral("vehicle-page-moved"));

    // "车门解锁" → "远程解锁", confirmed: the simulator unlocks the box and the state card says so.
    EXPECT_EQ(e2e::textOf(pageItem("lockText")), "关");
    tap(e2e::pageChild(pageItem("action_cabinet"), QStringLiteral("actionButton")));
    const HeldItem unlock(popupItem("tile1"));
    ASSERT_NE(unlock.get(), nullptr);
    QTest::qWait(400); // the sheet slides in
    ASSERT_TRUE(unlock.stillThere());
    tap(unlock.get());
    HeldItem confirm(popupItem("confirmButton"));
    ASSERT_NE(confirm.get(), nullptr);
    EXPECT_EQ(e2e::textOf(popupItem("titleText")), "确认要打开货箱门锁?");
    ASSERT_TRUE(confirm.stillThere());
    tap(confirm.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return e2e::textOf(pageItem("lockText")) == "开"; }, kWaitMs));
    EXPECT_EQ(e2e::paramsSentTo(sim, QStringLiteral("/veh_manager/open_cabinet")),
              (QList<QJsonObject>{{{"vehicleId", "302"}}}));
    EXPECT_FALSE(sim->control(QStringLiteral("vehicle-info"), {{"vehicleId", 302}})
                     .toObject()
                     .value("cabinetLocked")
                     .toBool(true));
    shot(QStringLiteral("vehicle-page-unlocked"));

    // The trip's cancel button, confirmed: "行程已取消", and the reloaded page has no trip.
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return !Navigator::instance().isDialogOpen() && !Navigator::instance().isBottomSheetOpen(); }, kWaitMs));
    QTest::qWait(400);
    tap(pageItem("cancelTrip"));
    confirm = HeldItem(popupItem("confirmButton"));
    ASSERT_NE(confirm.get(), nullptr);
    EXPECT_EQ(e2e::textOf(popupItem("titleText")), "确定要取消行程");
    shot(QStringLiteral("vehicle-page-cancel-trip"));
    ASSERT_TRUE(confirm.stillThere());
    tap(confirm.get());
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return app::OverlayState::instance().toastText() == QStringLiteral("行程已取消"); }, kWaitMs));
    EXPECT_EQ(e2e::paramsSentTo(sim, QStringLiteral("/veh_manager/cancel_travel_plan")),
              (QList<QJsonObject>{{{"vehicleId", "302"}, {"id", "9001"}}}));
    ASSERT_TRUE(waitUntil(
        page, [&] { return !page->currentPlan().id.has_value(); }, kWaitMs));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !pageItem("cancelTrip") || !pageItem("cancelTrip")->isVisible(); }, kWaitMs));
    ASSERT_TRUE(page.stillThere());
    EXPECT_EQ(page->polylines().size(), 0);
    shot(QStringLiteral("vehicle-page-trip-cancelled"));
    tap(pageItem("backButton"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/TenantModeTabView")));
    ASSERT_NO_FATAL_FAILURE(logOut());
    sim->control(QStringLiteral("reset"), {});
}

TEST_F(VehiclePageFlow, ACellularDriveFromThePageLeavesItsBubblesAtTheirUprightSize)
{
    const auto page = openVehicle(QStringLiteral("无人车02"));
    ASSERT_TRUE(page.stillThere());
    ASSERT_TRUE(waitUntil(
        page, [&] { return departureBubbleSizes(*page).size() == 3; }, kWaitMs));
    const QStringList upright = departureBubbleSizes(*page);
    shot(QStringLiteral("vehicle-page-before-drive"));
    ASSERT_TRUE(page.stillThere());

    // The drive page, pushed as the page's "5G遥控" does, holds the window in landscape; the page
    // below polls meanwhile and draws its bubbles again.
    pagekit::RouteOptions options;
    options.popGesture = false;
    Navigator::instance().to(pagekit::builder<app::VehicleControlView>(),
                             {{QStringLiteral("vehicle"), QVariant::fromValue(page->vehicle())}}, options);
    ASSERT_TRUE(waitForRoute(QStringLiteral("/VehicleControlView")));
    const auto drive = registeredController<app::VehicleControlController>();
    ASSERT_TRUE(drive.stillThere());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window()->width() > window()->height(); }, kWaitMs));
    ASSERT_TRUE(page.stillThere());
    QSignalSpy drawn(page.get(), &app::ThirdVehicleInfoController::markersChanged);
    ASSERT_TRUE(waitUntil(
        page, [&] { return drawn.count() > 0; }, 8000))
        << "a poll under the drive page";
    ASSERT_TRUE(waitUntil(
        drive, [&] { return drive->controlObtained(); }, kWaitMs));

    // "退出": the vehicle page upright again, its bubbles at once at the size they had.
    tap(pageItem("quitButton"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/ThirdVehicleInfoView")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window()->width() < window()->height(); }, kWaitMs)) << "portrait again";
    ASSERT_TRUE(page.stillThere());
    EXPECT_EQ(departureBubbleSizes(*page), upright);
    shot(QStringLiteral("vehicle-page-after-drive"));
    ASSERT_NO_FATAL_FAILURE(logOut());
}

TEST_F(VehiclePageFlow, PowerOnShowsTheProgressSheetUntilTheVehicleIsReady)
{
    sim->control(QStringLiteral("set"), {{"kind", "vehicle"}, {"id", 305}, {"electricStatus", 1}});
    sim->control(QStringLiteral("vehicle-power-timing"), {{"ms", 3000}});
    const auto page = openVehicle(QStringLiteral("无人车05"));
    ASSERT_TRUE(page.stillThere());
    ASSERT_TRUE(waitUntil(
        page, [&] { return page->vehicle().openStatus == app::VehicleStatus::Shutdown; }, kWaitMs));
    shot(QStringLiteral("vehicle-page-off"));

    QQuickItem *power = e2e::pageChild(pageItem("action_power"), QStringLiteral("actionButton"));
    tap(power);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Navigator::instance().isDialogOpen(); }, kWaitMs));
    QPointer<QQuickItem> dialog = topItem();
    QQuickItem *button = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (button = e2e::pageChild(dialog, QStringLiteral("confirmButton"))) != nullptr; }, kWaitMs));
    HeldItem confirm(button);
    QTest::qWait(400);
    // The vehicles' clock stands still until the page has shown the start-up under way, however
    // slowly this machine answers.
    sim->control(QStringLiteral("vehicle-clock"), {{"pause", true}});
    ASSERT_TRUE(confirm.stillThere());
    tap(confirm.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Navigator::instance().isBottomSheetOpen(); }, kWaitMs));
    ASSERT_TRUE(waitUntil(
        page, [&] { return page->vehicle().openStatus == app::VehicleStatus::StartupInProgress; }, kWaitMs));
    shot(QStringLiteral("vehicle-page-starting"));
    sim->control(QStringLiteral("vehicle-clock"), {{"pause", false}});
    // The re-polls follow the start-up; the sheet closes once the vehicle is on and operable.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Navigator::instance().isBottomSheetOpen(); }, 15000));
    ASSERT_TRUE(page.stillThere());
    EXPECT_EQ(page->vehicle().openStatus, app::VehicleStatus::Startup);
    EXPECT_TRUE(page->vehicle().operateAble.value_or(false));
    EXPECT_EQ(page->startUpStatus(), app::StartUpStatus::completed);
    EXPECT_FALSE(page->isRepollPending());
    EXPECT_EQ(requestCount(sim, QStringLiteral("/veh_manager/vehicle_open")), 1);
    shot(QStringLiteral("vehicle-page-on"));

    // Switched off again: "确认关机?", the waiting sheet, which closes once the vehicle is off.
    QTest::qWait(400);
    tap(e2e::pageChild(pageItem("action_power"), QStringLiteral("actionButton"))); // made afresh by the reloads
    confirm = HeldItem(popupItem("confirmButton"));
    ASSERT_NE(confirm.get(), nullptr);
    EXPECT_EQ(e2e::textOf(popupItem("titleText")), "确认关机?");
    ASSERT_TRUE(confirm.stillThere());
    tap(confirm.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Navigator::instance().isBottomSheetOpen(); }, kWaitMs));
    shot(QStringLiteral("vehicle-page-stopping"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Navigator::instance().isBottomSheetOpen(); }, 15000));
    ASSERT_TRUE(page.stillThere());
    EXPECT_EQ(page->vehicle().openStatus, app::VehicleStatus::Shutdown);
    EXPECT_EQ(e2e::paramsSentTo(sim, QStringLiteral("/veh_manager/vehicle_close")),
              (QList<QJsonObject>{{{"vehicleId", "305"}}}));
    EXPECT_EQ(sim->control(QStringLiteral("vehicle-info"), {{"vehicleId", 305}}).toObject().value("openStatus").toInt(),
              0);
    shot(QStringLiteral("vehicle-page-off-again"));

    tap(pageItem("backButton"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/TenantModeTabView")));
    ASSERT_NO_FATAL_FAILURE(logOut());
    sim->control(QStringLiteral("vehicle-power-timing"), {{"ms", 8000}});
    sim->control(QStringLiteral("reset"), {});
}
