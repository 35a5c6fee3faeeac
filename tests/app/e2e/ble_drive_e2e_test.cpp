// Bluetooth drives in the running app on the simulator's BLE air. From the vehicle page's control
// sheet: a tap on "蓝牙" opens the landscape page (forward, "退出", back to a new vehicle page),
// a long press opens the portrait page ("退出" once granted). Opened by a link from another app:
// the portrait page (the joystick forward, "退出", the return URL opened). The vehicle's trace
// shows the movement and a stop frame before each disconnect the app made.
#include "e2e_fixture.h"

#include "flows/link_handler.h"
#include "modules/third_vehicle_info/controllers/third_vehicle_info_controller.h"
#include "modules/third_vehicle_info/views/third_vehicle_info_view.h"
#include "modules/vehicle_ble_control/controllers/vehicle_ble_control_controller.h"
#include "modules/vehicle_ble_control_new/controllers/vehicle_ble_control_new_controller.h"
#include "support/launched_urls.h"
#include "utils/blue_tooth_util.h"

#include <QJsonArray>

#include <algorithm>
#include <optional>

using e2e::AppE2E;
using pagekit::Navigator;

namespace {

class BleDriveE2E : public AppE2E
{
protected:
    /// In the vehicle's trace since `since`: the BLE frames moved the vehicle (when `moved`), and
    /// each clean disconnect followed a stop frame.
    void expectStopBeforeDisconnect(int since, bool moved)
    {
        // The page does not wait for the link to go: wait for the vehicle to see it go.
        QJsonArray entries;
        const auto traced = [&] {
            entries = sim->control(QStringLiteral("rc-trace"),
                                   {{"vehicleId", 301}, {"since", since}})[QStringLiteral("entries")]
                          .toArray();
            return std::any_of(entries.begin(), entries.end(), [](const QJsonValue &entry) {
                return entry[QStringLiteral("kind")].toString() == QStringLiteral("disconnect");
            });
        };
        EXPECT_TRUE(QTest::qWaitFor(traced, kWaitMs));
        QTest::qWait(300); // nothing follows it
        traced();
        bool throttle = false;
        int disconnects = 0;
        QJsonObject last;
        for (const QJsonValue &value : entries) {
            const QJsonObject entry = value.toObject();
            if (entry.value("kind").toString() == QStringLiteral("command")
                && entry.value("transport").toString() == QStringLiteral("ble")) {
                last = entry.value("fields").toObject();
                throttle = throttle || last.value("throttle").toInt() > 0;
            }
            if (entry.value("kind").toString() == QStringLiteral("disconnect") && entry.value("clean").toBool()) {
                ++disconnects;
                EXPECT_EQ(last.value("brake").toInt(), 30) << "a stop before the disconnect";
                EXPECT_EQ(last.value("throttle").toInt(), 0);
                EXPECT_EQ(last.value("steer").toInt(), 0);
                EXPECT_FALSE(last.value("requestControl").toBool());
            }
        }
        EXPECT_EQ(throttle, moved);
        EXPECT_EQ(disconnects, 1);
    }

    int traceEnd() const { return sim->control(QStringLiteral("rc-trace"))[QStringLiteral("last")].toInt(); }

    /// The link of the last page is gone (its disconnect is not awaited by the page).
    static bool linkReleased()
    {
        return QTest::qWaitFor([] { return !app::BlueToothUtil::device; }, kWaitMs);
    }

    /// Whether the vehicle page on top has loaded vehicle 301 with its Bluetooth name.
    ::testing::AssertionResult vehiclePageLoaded() const
    {
        if (!waitForRoute(QStringLiteral("/ThirdVehicleInfoView")))
            return ::testing::AssertionFailure()
                   << "no vehicle page on top: " << Navigator::instance().currentRoute().toStdString();
        const auto page = topController<app::ThirdVehicleInfoView>();
        if (!page)
            return page.stillThere();
        return waitUntil(
            page, [&] { return page->vehicle().bleName.value_or(QString()) == "TV-0301"; }, kWaitMs);
    }

    /// Opens the control sheet from the vehicle page's control button; its "蓝牙" tile.
    QQuickItem *bluetoothTile() const
    {
        // The buttons are rebuilt whenever the vehicle's data changes: find the button afresh, and
        // tap once the page has slid in and the button is on screen.
        const auto centre = [&]() -> std::optional<QPoint> {
            QQuickItem *control = pageItem("action_control");
            QQuickItem *button = control ? e2e::pageChild(control, QStringLiteral("actionButton")) : nullptr;
            if (!button)
                return std::nullopt;
            const QPoint point = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
            if (!QRect(QPoint(), window()->size()).contains(point))
                return std::nullopt;
            return point;
        };
        // A poll's reply can rebuild the button under the click on a slow machine: tap again
        // while no sheet has opened.
        bool open = false;
        for (int attempt = 0; attempt < 3 && !open; ++attempt) {
            if (!QTest::qWaitFor([&] { return centre().has_value(); }, kWaitMs))
                return nullptr;
            QTest::qWait(400);
            if (Navigator::instance().isBottomSheetOpen()) {
                open = true; // the earlier tap was only slow
                break;
            }
            const std::optional<QPoint> point = centre();
            if (!point)
                continue;
            QTest::mouseClick(window(), Qt::LeftButton, {}, *point);
            open = QTest::qWaitFor([] { return Navigator::instance().isBottomSheetOpen(); }, 3000);
        }
        if (!open)
            return nullptr;
        QTest::qWait(400); // the sheet slides in
        return pageItem("tile1");
    }

    static QStringList launchedUrls() { return testing_support::launchedUrls(kWaitMs); }
};

} // namespace

TEST_F(BleDriveE2E, VehiclePageSheetOpensLandscapeOnTapAndPortraitOnLongPress)
{
    ASSERT_NO_FATAL_FAILURE(logIn("13800000002", QStringLiteral("/TenantModeTabView")));
    sim->control(QStringLiteral("rc-reset"));
    int since = traceEnd();
    QPointer<QQuickItem> home = topItem();
    QQuickItem *card = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (card = e2e::vehicleCardNamed(home, QStringLiteral("无人车01"))) != nullptr; }, kWaitMs));
    tap(card);
    ASSERT_TRUE(vehiclePageLoaded());
    const int depth = Navigator::instance().depth();

    // A tap on "蓝牙": the landscape page in place of the vehicle page; forward for two seconds.
    HeldItem tile(bluetoothTile());
    ASSERT_NE(tile.get(), nullptr);
    shot(QStringLiteral("ble-control-sheet"));
    ASSERT_TRUE(tile.stillThere());
    tap(tile.get());
    ASSERT_TRUE(waitForRoute(QStringLiteral("/VehicleBleControlView")));
    EXPECT_EQ(Navigator::instance().depth(), depth);
    const auto landscape = registeredController<app::VehicleBleControlController>();
    ASSERT_TRUE(landscape.stillThere());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window()->width() > window()->height(); }, kWaitMs));
    ASSERT_TRUE(waitUntil(
        landscape, [&] { return landscape->controlObtained(); }, 20000));
    QQuickItem *forward = pageItem("forwardButton");
    ASSERT_NE(forward, nullptr);
    const QPoint centre = forward->mapToScene(QPointF(forward->width() / 2, forward->height() / 2)).toPoint();
    QTest::mousePress(window(), Qt::LeftButton, {}, centre);
    QTest::qWait(2000);
    shot(QStringLiteral("ble-landscape-driving"));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, centre);
    tap(pageItem("quitButton"));
    ASSERT_TRUE(vehiclePageLoaded()) << "replaced by a vehicle page for the same vehicle";
    EXPECT_EQ(Navigator::instance().depth(), depth);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window()->width() < window()->height(); }, kWaitMs)) << "portrait again";
    expectStopBeforeDisconnect(since, true);

    // A long press on "蓝牙" of the new vehicle page: the portrait page; "退出" once granted.
    ASSERT_TRUE(linkReleased());
    since = traceEnd();
    tile = HeldItem(bluetoothTile());
    ASSERT_NE(tile.get(), nullptr);
    const QPoint tileCentre = tile->mapToScene(QPointF(tile->width() / 2, tile->height() / 2)).toPoint();
    QTest::mousePress(window(), Qt::LeftButton, {}, tileCentre);
    QTest::qWait(1200);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, tileCentre);
    ASSERT_TRUE(waitForRoute(QStringLiteral("/VehicleBleControlNewView")));
    EXPECT_EQ(Navigator::instance().depth(), depth);
    const auto portrait = registeredController<app::VehicleBleControlNewController>();
    ASSERT_TRUE(portrait.stillThere());
    ASSERT_TRUE(waitUntil(
        portrait, [&] { return portrait->controlObtained(); }, 20000));
    shot(QStringLiteral("ble-portrait-from-sheet"));
    tap(pageItem("quitButton"));
    ASSERT_TRUE(vehiclePageLoaded());
    expectStopBeforeDisconnect(since, false);
    ASSERT_TRUE(linkReleased());

    tap(pageItem("backButton"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/TenantModeTabView")));
    ASSERT_NO_FATAL_FAILURE(logOut());
}

TEST_F(BleDriveE2E, PortraitDriveOpenedByALinkReturnsToItsUrl)
{
    qputenv("BOOTVANE_URL_LAUNCHER_DRY_RUN", "1");
    ASSERT_NO_FATAL_FAILURE(logIn("13800000002", QStringLiteral("/TenantModeTabView")));
    sim->control(QStringLiteral("rc-reset"));
    ASSERT_TRUE(linkReleased());
    const int since = traceEnd();

    // Opened by a link with a return URL: the joystick forward, then "退出".
    const QString back = QStringLiteral("https://partner.example/back");
    app::LinkHandler::handle(QStringLiteral("torvistation://open/control_new?vehicleId=301&rtnScheme=")
                             + QString::fromLatin1(QUrl::toPercentEncoding(back)));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/VehicleBleControlNewView")));
    const auto portrait = registeredController<app::VehicleBleControlNewController>();
    ASSERT_TRUE(portrait.stillThere());
    ASSERT_TRUE(waitUntil(
        portrait, [&] { return portrait->controlObtained(); }, 20000));
    QQuickItem *joystick = pageItem("joystick");
    ASSERT_NE(joystick, nullptr);
    const QPoint middle = joystick->mapToScene(QPointF(joystick->width() / 2, joystick->height() / 2)).toPoint();
    // The stick's travel, taken before the moves let the app run.
    const int reach = int(joystick->height() * 0.4);
    QTest::mousePress(window(), Qt::LeftButton, {}, middle);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(window(), middle - QPoint(0, reach * step / 10), 16);
    QTest::qWait(1500);
    shot(QStringLiteral("ble-portrait-driving"));
    ASSERT_TRUE(portrait.stillThere());
    ASSERT_NE(portrait->panel(), nullptr);
    EXPECT_GT(portrait->panel()->throttleInput(), 0.5);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, middle - QPoint(0, reach));
    tap(pageItem("quitButton"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/TenantModeTabView"))) << "popped: the link came with a return URL";
    ASSERT_TRUE(QTest::qWaitFor([&] { return launchedUrls().contains(back); }, kWaitMs));
    expectStopBeforeDisconnect(since, true);
    ASSERT_NO_FATAL_FAILURE(logOut());
}
