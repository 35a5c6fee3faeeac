// The vehicle manager's vehicle list: what each card shows, loads that fail keeping the list,
// and opening the vehicle page (a fresh page controller, one reload once the page is gone,
// popped or replaced).
#include "vehicle_manager_fixture.h"

#include "modules/tenant_mode_tab/views/tenant_mode_tab_view.h"
#include "modules/third_vehicle_info/controllers/third_vehicle_info_controller.h"
#include "modules/third_vehicle_info/views/third_vehicle_info_view.h"
#include "modules/third_vehicle_list/controllers/third_vehicle_list_controller.h"
#include "modules/vehicle_ble_control/views/vehicle_ble_control_view.h"
#include "modules/vehicle_overview_map/views/vehicle_overview_map_view.h"
#include "pagekit/navigator.h"
#include "widgets/app_update_dialog.h"

#include <QDateTime>

using namespace vehiclemanager;
using app::ThirdVehicleListController;
using app::VehicleModel;

namespace {

const QString kPath = ThirdVehicleListController::kPath;

// Text that does not parse gives an empty object here, not an error, so a typo in a case's JSON
// shows up only as wrong row values.
VehicleModel vehicle(const char *json)
{
    return VehicleModel::fromJson(QJsonDocument::fromJson(json).object());
}

// Only the id and name vary. The tests that use this count rows or look up ids, so the other
// fields just need to be plausible.
QJsonObject listedVehicleJson(int id, const QString &name)
{
    return {{"id", id}, {"name", name}, {"battery", 50}, {"openStatus", 1}, {"workingState", 1}};
}

FakeHttpReply vehiclesReply(const QJsonArray &vehicles)
{
    return envelope(QJsonObject{{"vehicles", vehicles}});
}

class ThirdVehicleListTest : public VehicleManagerFixture
{
protected:
    /// The home with its list loaded from `vehicles`.
    ThirdVehicleListController *openHome(const QJsonArray &vehicles)
    {
        // The reply is set before the home opens, because opening it starts the first load.
        answer(kPath, vehiclesReply(vehicles));
        showRoot();
        showPage<app::TenantModeTabView>();
        auto controller = pagekit::Container::instance().find<ThirdVehicleListController>();
        // A fatal assertion cannot be used in a function that returns a value, so a timeout is
        // only recorded and the function goes on; callers therefore check the result for null.
        // With an empty `vehicles` the wait would end at once, since the count is 0 before any
        // load has landed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return controller && controller->count() == vehicles.size(); }, kWaitMs));
        return controller.get();
    }
};

} // namespace

TEST_F(ThirdVehicleListTest, CardShowsAlertPowerBatteryAndWhereTheVehicleIs)
{
    // 2026-12-16 10:05 local time (the tests run in Asia/Shanghai).
    const qint64 eta = QDateTime(QDate(2026, 12, 16), QTime(10, 5)).toSecsSinceEpoch();
    struct Case
    {
        const char *name;
        QByteArray json;
        // Holds just the keys a case cares about; other keys of the row go unchecked.
        QVariantMap expected;
    };
    // The battery values sit on the edges of the images: 29.9 is low, 30 already middle, 60 full,
    // and the negative -5 also expects the full image. The short name is what follows the last
    // dash, so "A-B-07" gives "07", and a name without a dash stays whole. An alert needs both a
    // non-empty message and a vehicle that is not off: "电量low" style text with status 0 shows
    // none, while "故障" with no status at all does.
    const Case cases[] = {
        {"running, alert, heading without estimate",
         R"({"name":"A-B-07","openStatus":1,"alertMsg":"急停","battery":29.9,"chargeStatus":0,"workingState":4,
             "currentTarget":{"name":"东门"}})",
         {{"shortName", "07"},
          {"alert", true},
          {"openStatus", 1},
          {"batteryImage", "qrc:/assets/images/battery_low.png"},
          {"batteryText", "29.9%"},
          {"charging", false},
          {"showStateLine", true},
          {"workingState", 4},
          {"targetText", "正在前往 【东门】"},
          {"standingText", ""},
          {"noInfo", false}}},
        {"switched off with an alert: no strip, no state line",
         R"({"name":"07","openStatus":0,"alertMsg":"电量低","battery":30,"chargeStatus":1})",
         {{"shortName", "07"},
          {"alert", false},
          {"openStatus", 0},
          {"batteryImage", "qrc:/assets/images/battery_middle.png"},
          {"batteryText", "30.0%"},
          {"charging", true},
          {"showStateLine", false},
          {"noInfo", true}}},
        {"starting, with an estimate and standing somewhere",
         QByteArray(
             R"({"name":"X-1","openStatus":11,"battery":60,"currentTarget":{"name":"西门","estimateArriveTime":)")
             + QByteArray::number(eta) + R"(},"currentAtStation":{"name":"花家地"}})",
         {{"openStatus", 11},
          {"alert", false},
          {"batteryImage", "qrc:/assets/images/battery_full.png"},
          {"batteryText", "60.0%"},
          {"workingState", 0},
          {"targetText", "预计10:05到达 【西门】"},
          {"standingText", "当前停靠【花家地】"},
          {"noInfo", false}}},
        {"no open status: no power tag, counts as not off; arrived at a nameless stop",
         R"({"name":"WJ-9","alertMsg":"故障","battery":-5,"currentTarget":{"isArrived":true}})",
         {{"openStatus", QVariant()},
          {"alert", true},
          {"showStateLine", true},
          {"batteryImage", "qrc:/assets/images/battery_full.png"},
          {"targetText", "车辆已到达 【】"}}},
        {"stopping, nothing known: no info line, empty alert is no alert",
         R"({"name":"Z","openStatus":12,"alertMsg":"","battery":85})",
         {{"openStatus", 12}, {"alert", false}, {"batteryText", "85.0%"}, {"noInfo", true}, {"targetText", ""}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The row is computed straight from the model, so these cases need neither a page nor a
        // server reply.
        const QVariantMap row = ThirdVehicleListController::rowOf(vehicle(c.json));
        // A key missing from the row reads as an invalid QVariant, so the case expecting
        // `QVariant()` for openStatus passes whether the key is absent or holds no value.
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
            EXPECT_EQ(row.value(it.key()), it.value()) << it.key().toStdString();
    }
}

TEST_F(ThirdVehicleListTest, LoadsWithTheOverlayOnceAndKeepsTheListWhenALoadFails)
{
    // The delay keeps the first load in flight long enough to see the state before it lands.
    answer(kPath, vehiclesReply({listedVehicleJson(1, "A-01"), listedVehicleJson(2, "A-02")}).delayed(200ms));
    showRoot();
    showPage<app::TenantModeTabView>();
    auto controller = pagekit::Container::instance().find<ThirdVehicleListController>();
    ASSERT_NE(controller, nullptr);
    // The overlay shows while the first load runs; the update check has not waited for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->updateChecks() == 1; }, kWaitMs));
    // Still zero after the update check has run, which proves that the check did not wait for the
    // list.
    EXPECT_EQ(controller->count(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->count() == 2; }, kWaitMs));
    ASSERT_EQ(requestsTo(kPath).size(), 1);
    EXPECT_EQ(requestsTo(kPath).at(0).method, "GET");

    struct Step
    {
        const char *name;
        FakeHttpReply reply;
        // Rows expected after the step. The steps share one list, so the 2 in the first three is
        // what the first load left; the empty list comes last because it clears those rows.
        int count;
    };
    const Step steps[] = {
        {"refused", envelope({}, 4001), 2},
        {"no list", envelope({{"other", 1}}), 2},
        {"transport failure", FakeHttpReply::text("oops", 500), 2},
        {"empty list", vehiclesReply({}), 0},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        answer(kPath, s.reply);
        // Taken before the refresh, so that the wait below sees this step's request and not an
        // earlier one.
        const auto before = requestsTo(kPath).size();
        controller->refresh();
        ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo(kPath).size() > before; }, kWaitMs));
        // A failed load leaves the count as it was, so there is no change to wait for; this pause
        // gives the reply time to be handled.
        QTest::qWait(150);
        EXPECT_EQ(controller->count(), s.count);
        // A failed refresh does not turn a list that has loaded once into an error state.
        EXPECT_EQ(controller->loadState(), app::LoadState::success);
    }
    EXPECT_EQ(controller->updateChecks(), 1);
    // The list ended empty: the empty view stands in its place.
    QQuickItem *empty = findItem(topItem(), "emptyText");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
}

TEST_F(ThirdVehicleListTest, TheVehiclePageGetsAFreshControllerAndTheListReloadsOnceItIsGone)
{
    ThirdVehicleListController *list = openHome({listedVehicleJson(7, "A-07"), listedVehicleJson(8, "A-08")});
    ASSERT_NE(list, nullptr);
    auto &navigator = pagekit::Navigator::instance();
    auto &container = pagekit::Container::instance();

    enum class Leave { Back, Replaced };
    // Both passes run on the same home and list, so each must end back on the home with no page
    // controller registered, and requests are counted relative to `before`.
    for (const Leave leave : {Leave::Back, Leave::Replaced}) {
        SCOPED_TRACE(leave == Leave::Back ? "back" : "replaced");
        // A controller left over from an earlier visit is not the one the page gets.
        auto leftover = container.put<app::ThirdVehicleInfoController>(
            std::make_unique<app::ThirdVehicleInfoController>());
        const auto before = requestsTo(kPath).size();
        // Rows count from zero: row 1 of the ids 7 and 8 is vehicle 8, which the route's arguments
        // are checked for below.
        list->openRow(1);
        ASSERT_EQ(navigator.currentRoute(), "/ThirdVehicleInfoView");
        auto *page = qobject_cast<app::ThirdVehicleInfoView *>(navigator.topRoute()->view());
        ASSERT_NE(page, nullptr);
        EXPECT_NE(page->controller(), leftover.get());
        EXPECT_TRUE(leftover->isClosed());
        EXPECT_EQ(navigator.topRoute()->arguments().value("vehicle").value<VehicleModel>().id, 8);
        QTest::qWait(100);
        // Opening the page does not reload the list by itself; the reload belongs to its leaving.
        EXPECT_EQ(requestsTo(kPath).size(), before);

        if (leave == Leave::Back) {
            navigator.back();
        } else {
            // Replaces the vehicle page without popping back to the list, which must count as
            // leaving it too.
            navigator.off(pagekit::builder<app::VehicleBleControlView>(), {});
        }
        // This wait ends as soon as the first reload arrives; the later pause and second count are
        // what catch a duplicate.
        ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo(kPath).size() == before + 1; }, kWaitMs));
        EXPECT_FALSE(container.isRegistered<app::ThirdVehicleInfoController>());
        if (leave == Leave::Replaced) {
            // The page the control page later opens in its place is not followed by a reload.
            navigator.off(pagekit::builder<app::ThirdVehicleInfoView>(), {});
            navigator.back();
        }
        QTest::qWait(300);
        EXPECT_EQ(requestsTo(kPath).size(), before + 1);
        ASSERT_EQ(navigator.currentRoute(), "/TenantModeTabView");
        // Leaves nothing registered for the next pass, which puts in its own leftover.
        container.remove<app::ThirdVehicleInfoController>();
    }
}

TEST_F(ThirdVehicleListTest, TheMapIconOpensTheOverviewMapWithoutReloadingOnReturn)
{
    ThirdVehicleListController *list = openHome({listedVehicleJson(7, "A-07")});
    ASSERT_NE(list, nullptr);
    const auto before = requestsTo(kPath).size();
    tap(findItem(topItem(), "mapButton"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return pagekit::Navigator::instance().currentRoute() == "/VehicleOverviewMapView"; }, kWaitMs));
    pagekit::Navigator::instance().back();
    QTest::qWait(300);
    // Only the map's own load (once its view exists) may have asked; the list did not.
    EXPECT_LE(requestsTo(kPath).size(), before + 1);
    EXPECT_EQ(list->count(), 1);
}

TEST_F(ThirdVehicleListTest, OpeningTheHomeChecksForAnUpdateByPackageNameAndShowsAnOtherVersion)
{
    // The app runs 2.3.1 build 45; the user is 7. The "mine" tab asks the same server in its own
    // form, which the quiet fallback answers.
    const QString checkPath = QStringLiteral("/v/com.torvi.stationmaster/2.3.1.45/official/ios/7");
    // The handler captures this by reference and reads it at each request, so assigning a new
    // value in the loop changes the answer without routing again.
    FakeHttpReply offer = envelope({});
    updateServer.server.route(checkPath, [&](const FakeHttpRequest &) { return offer; });
    struct Case
    {
        const char *name;
        int code; // the update server's "status"
        QJsonObject offered;
        bool dialog;
    };
    const Case cases[] = {
        {"another version", 200, {{"version", "2.4.0.1"}, {"description", "新功能"}, {"forceUpdate", 1}}, true},
        {"an older version", 200, {{"version", "2.2.0.9"}, {"forceUpdate", 1}}, true},
        {"the running version", 200, {{"version", "2.3.1.45"}}, false},
        {"no offer", 0, {{"version", "2.4.0.1"}}, false},
    };
    showRoot();
    // A changed copy is set back so that the user's other fields survive. It must happen before
    // the home opens, because the id is the last part of the checked path.
    app::UserModel user = userService->currentUser();
    user.id = 7;
    userService->setCurrentUser(user);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        offer = envelope(c.offered, c.code);
        answer(kPath, vehiclesReply({listedVehicleJson(1, "A-01")}));
        // Without this, a request from the previous case would satisfy `asked` at once.
        updateServer.server.clearRequests();
        showPage<app::TenantModeTabView>();
        const auto asked = [&] {
            for (const FakeHttpRequest &request : updateServer.server.requests())
                if (request.path == checkPath)
                    return true;
            return false;
        };
        // Waiting for the check first means that a missing dialog reflects the answer, not a check
        // that never ran.
        ASSERT_TRUE(QTest::qWaitFor(asked, kWaitMs));
        app::AppUpdateDialogView *dialog = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                // The cast gives null for any other view on top, so `dialog` keeps the result of
                // the last poll. The wait's own result is dropped because running out of time is
                // the expected end when no dialog should come; those cases wait only 300 ms.
                dialog = qobject_cast<app::AppUpdateDialogView *>(pagekit::Navigator::instance().topRoute()->view());
                return dialog != nullptr;
            },
            c.dialog ? kWaitMs : 300);
        ASSERT_EQ(dialog != nullptr, c.dialog) << pagekit::Navigator::instance().currentRoute().toStdString();
        if (dialog) {
            EXPECT_EQ(dialog->state()->title(), "是否升级到" + c.offered.value("version").toString() + "版本？");
        }
    }
}
