// A cellular drive in the running app against the simulator's vehicle over the broker: the
// vehicle manager opens the control page for vehicle 301, the loading view turns into the panel
// once the vehicle grants control, the forward button moves the vehicle, and "退出" returns to
// the page below with the vehicle at rest. The vehicle's trace shows the grant, the movement and
// a stop before the phone disconnected.
#include "e2e_fixture.h"

#include "data/models/vehicle_models.h"
#include "drive/remote_control_panel_state.h"
#include "modules/vehicle_control/controllers/vehicle_control_controller.h"
#include "modules/vehicle_control/views/vehicle_control_view.h"

#include <QJsonArray>
#include <QJsonDocument>

using e2e::AppE2E;
using pagekit::Navigator;

namespace {

using CellularDriveE2E = AppE2E;

bool isStop(const QJsonObject &f)
{
    return f.value("throttle").toDouble(-1) == 0 && f.value("brake").toDouble() == 30
           && f.value("drivingMode").toString() == QStringLiteral("READY") && f.value("parkingBrake").toBool();
}

} // namespace

TEST_F(CellularDriveE2E, DriveForwardAndQuitLeavesTheVehicleAtRest)
{
    ASSERT_NO_FATAL_FAILURE(logIn("13800000002", QStringLiteral("/TenantModeTabView")));
    sim->control(QStringLiteral("rc-reset"));
    const int traceStart = sim->control(QStringLiteral("rc-trace"))[QStringLiteral("last")].toInt();
    const QJsonObject vehicle = sim->control(QStringLiteral("vehicle-info"), {{"vehicleId", 301}}).toObject();
    const QString below = Navigator::instance().currentRoute();
    pagekit::RouteOptions options;
    options.popGesture = false;
    Navigator::instance().to(pagekit::builder<app::VehicleControlView>(),
                             {{QStringLiteral("vehicle"), QVariant::fromValue(app::VehicleModel::fromJson(vehicle))}},
                             options);
    ASSERT_TRUE(waitForRoute(QStringLiteral("/VehicleControlView")));
    const auto controller = registeredController<app::VehicleControlController>();
    ASSERT_TRUE(controller.stillThere());

    // The window turns to landscape; the loading view shows until the grant, then the panel.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window()->width() > window()->height(); }, kWaitMs));
    ASSERT_TRUE(waitUntil(
        controller, [&] { return controller->panel() != nullptr; }, kWaitMs));
    shot(QStringLiteral("cellular-loading"));
    ASSERT_TRUE(waitUntil(
        controller, [&] { return controller->controlObtained(); }, kWaitMs));
    const Held<app::RemoteControlPanelState> panel(controller->panel(), QStringLiteral("drive panel"));
    ASSERT_TRUE(panel.stillThere());
    ASSERT_TRUE(waitUntil(
        panel, [&] { return panel->tickNumber() > 32; }, kWaitMs))
        << "past the brake phase";

    // Hold the forward button for two seconds.
    QQuickItem *forward = pageItem("forwardButton");
    ASSERT_NE(forward, nullptr);
    const QPoint centre = forward->mapToScene(QPointF(forward->width() / 2, forward->height() / 2)).toPoint();
    QTest::mousePress(window(), Qt::LeftButton, {}, centre);
    ASSERT_TRUE(waitUntil(
        panel, [&] { return panel->throttleInput() == 1; }, kWaitMs));
    QTest::qWait(2000);
    shot(QStringLiteral("cellular-driving"));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, centre);
    ASSERT_TRUE(panel.stillThere());
    EXPECT_EQ(panel->throttleInput(), 0);
    const qint64 clientId = panel->clientId();

    tap(pageItem("quitButton"));
    ASSERT_TRUE(waitForRoute(below));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window()->width() < window()->height(); }, kWaitMs)) << "portrait again";

    // The vehicle's trace: granted, moved, and the drive's last command a stop.
    QTest::qWait(300);
    const QJsonArray entries = sim->control(QStringLiteral("rc-trace"),
                                            {{"vehicleId", 301}, {"since", traceStart}})[QStringLiteral("entries")]
                                   .toArray();
    bool granted = false;
    bool moved = false;
    QJsonObject lastCommand;
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        if (entry.value("clientId").toString() != QString::number(clientId))
            continue;
        if (entry.value("kind").toString() == QStringLiteral("grant"))
            granted = true;
        if (entry.value("kind").toString() == QStringLiteral("command")) {
            lastCommand = entry.value("fields").toObject();
            moved = moved || lastCommand.value("throttle").toDouble() > 0;
        }
        EXPECT_NE(entry.value("kind").toString(), QStringLiteral("will"));
    }
    EXPECT_TRUE(granted);
    EXPECT_TRUE(moved);
    EXPECT_TRUE(isStop(lastCommand)) << QJsonDocument(lastCommand).toJson().toStdString();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QJsonObject v = sim->control(QStringLiteral("rc-vehicle"), {{"vehicleId", 301}}).toObject();
            return v.value("speed").toDouble(-1) == 0;
        },
        kWaitMs))
        << "the vehicle comes to rest";
    ASSERT_NO_FATAL_FAILURE(logOut());
}
