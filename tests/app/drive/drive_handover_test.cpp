// Pages opened over a running drive from outside it, against the broker and the simulated
// vehicles (the drive harness): a link from another app and a tapped notification end the drive
// on screen with its stop before their page opens, so that the app never drives two vehicles at
// once; a link for the page already shown leaves its drive alone; and the vehicle page a
// link-opened Bluetooth page exits to shows that page's vehicle, while the vehicle page below
// keeps working.
#include "support/drive_harness.h"

#include "flows/link_handler.h"
#include "modules/third_vehicle_info/controllers/third_vehicle_info_controller.h"
#include "modules/third_vehicle_info/views/third_vehicle_info_view.h"
#include "utils/running_drives.h"
#include "pagekit/navigator.h"
#include "toolkit/binding.h"
#include "toolkit/method_channel.h"
#include "utils/blue_tooth_util.h"
#include "utils/jpush_util.h"

#include <QJsonArray>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using app::BleRemoteControlPanelState;
using app::RemoteControlPanelState;
using drivetest::DriveHarness;
using drivetest::kWaitMs;
using pagekit::Navigator;

namespace {

const QString kCellularPage = QStringLiteral("/VehicleControlView");
const QString kLandscapePage = QStringLiteral("/VehicleBleControlView");
const QString kPortraitPage = QStringLiteral("/VehicleBleControlNewView");
const QString kVehiclePage = QStringLiteral("/ThirdVehicleInfoView");

class DriveHandoverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString error = harness.start(301);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        const QString login = harness.logIn();
        ASSERT_TRUE(login.isEmpty()) << login.toStdString();
        app::LinkHandler::setSettleWaitForTesting(std::chrono::milliseconds(10));
        // The URL launcher: what the app opened.
        toolkit::MethodChannel("bootvane/url_launcher", toolkit::Binding::ensureInitialized().platformMessenger())
            .setMethodCallHandler([this](const toolkit::MethodCall &call, const toolkit::MethodResultSender &r) {
                if (call.method == QLatin1String("launch"))
                    launched.append(call.arguments.toMap().value("url").toString());
                r.success(true);
            });
    }

    void TearDown() override
    {
        app::LinkHandler::setSettleWaitForTesting(std::chrono::milliseconds(-1));
        toolkit::MethodChannel("bootvane/url_launcher", toolkit::Binding::ensureInitialized().platformMessenger())
            .setMethodCallHandler({});
    }

    /// A cellular drive of 301, granted, past its brake phase, forward held.
    RemoteControlPanelState *cellularDrive()
    {
        RemoteControlPanelState *panel = harness.openCellular();
        if (!panel || !harness.waitGranted() || !harness.waitTick(32))
            return nullptr;
        holdForward(panel);
        if (!harness.waitTick(panel->tickNumber() + 5))
            return nullptr;
        return panel;
    }

    /// The Bluetooth page on top, granted, forward held for a few ticks.
    BleRemoteControlPanelState *bluetoothDrive()
    {
        BleRemoteControlPanelState *panel = harness.attachBluetoothPage();
        if (!panel
            || !QTest::qWaitFor([&] { return harness.bleController() && harness.bleController()->controlObtained(); },
                                20000))
            return nullptr;
        holdForward(panel);
        if (!harness.waitTick(panel->tickNumber() + 5))
            return nullptr;
        return panel;
    }

    /// Holds forward for the rest of the drive, also while it ends.
    template <class Panel>
    static void holdForward(Panel *panel)
    {
        panel->setThrottleInput(1);
        QObject::connect(panel, &Panel::ticked, panel, [panel] { panel->setThrottleInput(1); });
    }

    static void handleLink(const QString &link) { app::LinkHandler::handle(link); }

    static QString currentRoute() { return Navigator::instance().currentRoute(); }

    static bool inStack(const QString &name)
    {
        const QList<pagekit::Route *> routes = Navigator::instance().routes();
        return std::any_of(routes.begin(), routes.end(),
                           [&](const pagekit::Route *route) { return route->name() == name; });
    }

    /// The number of the vehicles' last trace entry so far.
    int traceEnd() { return harness.sim().control(QStringLiteral("rc-trace"))[QStringLiteral("last")].toInt(); }

    /// Trace numbers of the vehicle's entries of `kind` after `since` that match `filter`: the
    /// first and the last.
    std::pair<int, int> span(int since, qint64 vehicleId, const QString &kind,
                             const std::function<bool(const QJsonObject &)> &filter = {})
    {
        int first = std::numeric_limits<int>::max();
        int last = -1;
        for (const QJsonValue &value : harness.trace()) {
            const QJsonObject entry = value.toObject();
            if (entry.value("seq").toInt() <= since || entry.value("vehicleId").toInteger() != vehicleId
                || entry.value("kind").toString() != kind)
                continue;
            if (filter && !filter(entry))
                continue;
            first = std::min(first, entry.value("seq").toInt());
            last = std::max(last, entry.value("seq").toInt());
        }
        return {first, last};
    }

    /// Since trace entry `since`: the second vehicle's first Bluetooth command came after every
    /// command of the first drive and (over Bluetooth, where the vehicle sees the link go) after
    /// the first drive's link went: one drive at a time.
    void expectOneDriveAtATime(int since, qint64 firstVehicle, qint64 secondVehicle, const QString &firstTransport)
    {
        QTest::qWait(300);
        const auto first = span(since, firstVehicle, QStringLiteral("command"), [&](const QJsonObject &e) {
            return e.value("transport").toString() == firstTransport;
        });
        const auto second = span(since, secondVehicle, QStringLiteral("command"), [](const QJsonObject &e) {
            return e.value("transport").toString() == QStringLiteral("ble");
        });
        ASSERT_GE(first.second, 0) << "the first drive sent nothing";
        ASSERT_GE(second.second, 0) << "the second drive sent nothing";
        EXPECT_LT(first.second, second.first) << "the first drive still sent while the second had begun";
        if (firstTransport == QStringLiteral("ble")) {
            const auto firstGone = span(since, firstVehicle, QStringLiteral("disconnect"));
            ASSERT_GE(firstGone.second, 0) << "the first drive's link never went";
            EXPECT_LT(firstGone.first, second.first) << "the second drive began before the first one's link went";
        }
    }

    void expectInvariants(bool bluetooth)
    {
        const QStringList violations = bluetooth ? harness.checkBleInvariants() : harness.checkInvariants();
        EXPECT_TRUE(violations.isEmpty()) << violations.join(QStringLiteral("\n")).toStdString();
    }

    DriveHarness harness;
    QStringList launched;
};

TEST_F(DriveHandoverTest, LinkOverACellularDriveEndsItWithItsStopBeforeTheBluetoothPageOpens)
{
    const struct
    {
        const char *link;
        const QString &page;
    } cases[] = {
        {"torvistation://open/control?vehicleId=302", kLandscapePage},
        {"torvistation://open/app/control_new?vehicleId=302", kPortraitPage},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        const int since = traceEnd();
        RemoteControlPanelState *panel = cellularDrive();
        ASSERT_NE(panel, nullptr);

        handleLink(QString::fromUtf8(c.link));
        ASSERT_TRUE(QTest::qWaitFor([&] { return currentRoute() == c.page; }, kWaitMs));
        // The cellular drive ended the way going to the background ends it, and its page went.
        EXPECT_EQ(harness.endingReason(), QStringLiteral("background"));
        EXPECT_FALSE(inStack(kCellularPage));
        EXPECT_EQ(harness.cleanDisconnects(), 1);
        expectInvariants(false);

        // The Bluetooth drive of 302 runs alone.
        BleRemoteControlPanelState *ble = bluetoothDrive();
        ASSERT_NE(ble, nullptr);
        expectOneDriveAtATime(since, 301, 302, QStringLiteral("mqtt"));
        ble->quit();
        ASSERT_TRUE(harness.waitDriveOver());
        expectInvariants(true);
        EXPECT_TRUE(launched.isEmpty()) << "no return URL in these links";
        ASSERT_TRUE(QTest::qWaitFor([] { return !app::BlueToothUtil::device; }, kWaitMs));
        // Back to the vehicle page the drive started from.
        while (Navigator::instance().depth() > 1)
            Navigator::instance().back();
    }
}

TEST_F(DriveHandoverTest, LinkOverALinkOpenedBluetoothDriveEndsItAndDoesNotReturnToItsCaller)
{
    const struct
    {
        const char *first;
        const QString &firstPage;
        const char *second;
        const QString &secondPage;
    } cases[] = {
        {"torvistation://open/control?vehicleId=301&rtnScheme=https://first.example/back", kLandscapePage,
         "torvistation://open/app/control_new?vehicleId=302&rtnScheme=https://second.example/back", kPortraitPage},
        {"torvistation://open/app/control_new?vehicleId=302&rtnScheme=https://first.example/back", kPortraitPage,
         "torvistation://open/control?vehicleId=301&rtnScheme=https://second.example/back", kLandscapePage},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        launched.clear();
        const int since = traceEnd();
        handleLink(QString::fromUtf8(c.first));
        ASSERT_TRUE(QTest::qWaitFor([&] { return currentRoute() == c.firstPage; }, kWaitMs));
        BleRemoteControlPanelState *first = bluetoothDrive();
        ASSERT_NE(first, nullptr);
        const qint64 firstVehicle = harness.bleController()->vehicle().id.value_or(0);
        const qint64 secondVehicle = firstVehicle == 301 ? 302 : 301;

        handleLink(QString::fromUtf8(c.second));
        ASSERT_TRUE(QTest::qWaitFor([&] { return currentRoute() == c.secondPage; }, kWaitMs));
        EXPECT_FALSE(inStack(c.firstPage));
        ASSERT_TRUE(harness.endingReason().has_value()) << "the first drive ended";
        EXPECT_EQ(harness.bleStopsBeforeDrop(), 1);
        expectInvariants(true);
        // The first caller is not brought back over the page the user has just opened.
        QTest::qWait(200);
        EXPECT_TRUE(launched.isEmpty()) << launched.join(", ").toStdString();

        BleRemoteControlPanelState *second = bluetoothDrive();
        ASSERT_NE(second, nullptr);
        expectOneDriveAtATime(since, firstVehicle, secondVehicle, QStringLiteral("ble"));
        second->quit();
        ASSERT_TRUE(harness.waitDriveOver());
        expectInvariants(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !launched.isEmpty(); }, kWaitMs));
        EXPECT_EQ(launched, QStringList{"https://second.example/back"});
        ASSERT_TRUE(QTest::qWaitFor([] { return !app::BlueToothUtil::device; }, kWaitMs));
    }
}

TEST_F(DriveHandoverTest, LinkForTheControlPageOnScreenLeavesItsDriveAlone)
{
    handleLink(QStringLiteral("torvistation://open/control?vehicleId=301&rtnScheme=https://first.example/back"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return currentRoute() == kLandscapePage; }, kWaitMs));
    BleRemoteControlPanelState *panel = bluetoothDrive();
    ASSERT_NE(panel, nullptr);
    const int depth = Navigator::instance().depth();

    handleLink(QStringLiteral("torvistation://open/control?vehicleId=302&rtnScheme=https://second.example/back"));
    // That link's handler goes straight on to its return URL; the drive on screen goes on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !launched.isEmpty(); }, kWaitMs));
    EXPECT_EQ(launched, QStringList{"https://second.example/back"});
    EXPECT_EQ(Navigator::instance().depth(), depth);
    ASSERT_TRUE(harness.waitTick(panel->tickNumber() + 3));
    EXPECT_FALSE(harness.endingReason().has_value());
    EXPECT_FALSE(panel->isQuit());
    panel->quit();
    ASSERT_TRUE(harness.waitDriveOver());
    expectInvariants(true);
}

TEST_F(DriveHandoverTest, NotificationOverADriveEndsItWithItsStopBeforeTheOrderOpens)
{
    for (const bool bluetooth : {false, true}) {
        SCOPED_TRACE(bluetooth ? "Bluetooth" : "cellular");
        if (bluetooth) {
            ASSERT_NE(harness.openBluetooth(true), nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return harness.bleController()->controlObtained(); }, 20000));
            holdForward(harness.blePanel());
            ASSERT_TRUE(harness.waitTick(harness.blePanel()->tickNumber() + 5));
        } else {
            ASSERT_NE(cellularDrive(), nullptr);
        }

        app::JpushUtil::onOpenNotification({{"extras", QVariantMap{{"orderIds", "900001,900002"}}}});
        ASSERT_TRUE(QTest::qWaitFor([] { return currentRoute() == QStringLiteral("/OrderDetailView"); }, kWaitMs));
        ASSERT_TRUE(harness.endingReason().has_value()) << "the drive ended";
        EXPECT_FALSE(inStack(kCellularPage));
        EXPECT_FALSE(inStack(kLandscapePage));
        if (bluetooth) {
            EXPECT_EQ(harness.bleStopsBeforeDrop(), 1);
            ASSERT_TRUE(QTest::qWaitFor([] { return !app::BlueToothUtil::device; }, kWaitMs)) << "the link is down";
        } else {
            EXPECT_EQ(harness.cleanDisconnects(), 1);
        }
        expectInvariants(bluetooth);
        EXPECT_EQ(app::RunningDrives::count(), 0);
        while (Navigator::instance().depth() > 1)
            Navigator::instance().back();
    }
}

TEST_F(DriveHandoverTest, LinkOpenedBluetoothPageOfAnotherVehicleExitsToThatVehiclesPage)
{
    app::ThirdVehicleInfoController *page01 = harness.openVehiclePage(301);
    ASSERT_NE(page01, nullptr);
    ASSERT_EQ(page01->vehicle().id, 301);
    const QPointer<app::ThirdVehicleInfoController> below(page01);

    // A link without a return URL drives 02 over the vehicle page of 01.
    handleLink(QStringLiteral("torvistation://open/control?vehicleId=302"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return currentRoute() == kLandscapePage; }, kWaitMs));
    BleRemoteControlPanelState *ble = bluetoothDrive();
    ASSERT_NE(ble, nullptr);
    ble->quit();
    ASSERT_TRUE(harness.waitDriveOver());
    expectInvariants(true);

    // The exit shows the vehicle page of 02.
    ASSERT_EQ(currentRoute(), kVehiclePage);
    auto *view = qobject_cast<app::ThirdVehicleInfoView *>(Navigator::instance().topRoute()->view());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->controller()->vehicle().id, 302);
    EXPECT_EQ(view->controller()->vehicle().name, QStringLiteral("无人车02"));
    EXPECT_NE(view->controller(), below.data());
    ASSERT_FALSE(below.isNull());
    EXPECT_FALSE(below->isClosed()) << "the vehicle page of 01 below keeps its controller";

    // Back on the vehicle page of 01, a new cellular drive of 01 starts as usual.
    ASSERT_TRUE(QTest::qWaitFor([] { return !app::BlueToothUtil::device; }, kWaitMs));
    Navigator::instance().back();
    ASSERT_EQ(currentRoute(), kVehiclePage);
    auto *back = qobject_cast<app::ThirdVehicleInfoView *>(Navigator::instance().topRoute()->view());
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->controller(), below.data());
    below->controlChosen(0, false);
    ASSERT_TRUE(QTest::qWaitFor([] { return currentRoute() == kCellularPage; }, kWaitMs));
    RemoteControlPanelState *panel = harness.attachCellularPage();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(harness.controller()->vehicleId(), 301);
    ASSERT_TRUE(harness.waitGranted());
    ASSERT_TRUE(harness.waitTick(32));
    panel->quit();
    ASSERT_TRUE(harness.waitDriveOver());
    EXPECT_EQ(currentRoute(), kVehiclePage);
    EXPECT_EQ(harness.cleanDisconnects(), 1);
    expectInvariants(false);
}

} // namespace
