// Bluetooth drives on the simulator's BLE air, both pages, one fault or exit per test, each
// checked on the vehicle's trace: a stop frame before every drop the app makes while it holds
// control, no throttle once the drive began to end, exits that survive stalls.
#include "support/drive_harness.h"

#include "pagekit/navigator.h"
#include "toolkit/lifecycle.h"
#include "utils/control_util.h"

#include <QTest>
#include <gtest/gtest.h>

using app::BleRemoteControlPanelState;
using drivetest::DriveHarness;
using drivetest::kWaitMs;

namespace {

// Runs each test twice, once per page, with a harness of its own. Most tests take control through
// driving(), keep the throttle pressed with holdForward(), cause one fault or exit after a few
// ticks, wait for the drive to end and then check what the vehicle recorded.
class BleDriveSafetyTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        // start() reports a failure as text. A fatal failure in SetUp makes gtest skip the test
        // body, so no test drives on a harness that did not start.
        const QString error = harness.start();
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    bool landscape() const { return GetParam(); }

    // Opens the page and waits up to 20 s for control. It returns a value, so it cannot use
    // ASSERT: a page that did not open gives null, which callers must check, and a missing grant
    // is recorded as a failure while the panel is still returned.
    BleRemoteControlPanelState *driving()
    {
        BleRemoteControlPanelState *panel = harness.openBluetooth(landscape());
        EXPECT_NE(panel, nullptr);
        if (!panel)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return harness.bleController()->controlObtained(); }, 20000));
        return panel;
    }

    void holdForward(BleRemoteControlPanelState *panel)
    {
        panel->setThrottleInput(1);
        // Presses again at each tick, also after quitting began, which is what makes the check for
        // throttle during the exit worth something. The panel is the context object, so the
        // connection ends with it.
        QObject::connect(panel, &BleRemoteControlPanelState::ticked, panel, [panel] { panel->setThrottleInput(1); });
    }

    // Tells whether some frame carried forward throttle. Without it, a drive that did not move at
    // all could pass the stop checks.
    bool moved()
    {
        for (const QJsonObject &f : harness.bleFrames()) {
            if (f.value("throttle").toInt() > 0)
                return true;
        }
        return false;
    }

    /// The simulated vehicle's count of clean disconnects once the app's disconnect has crossed
    /// the air (it lands there a little after the page has gone).
    int cleanDisconnects()
    {
        (void)QTest::qWaitFor([&] { return harness.bleCleanDisconnects() > 0; }, 5000);
        // The wait above returns at the first disconnect. This short extra wait lets a second one
        // arrive, so a count of 1 really means one.
        QTest::qWait(100);
        return harness.bleCleanDisconnects();
    }

    void expectInvariants()
    {
        const QStringList violations = harness.checkBleInvariants();
        EXPECT_TRUE(violations.isEmpty()) << violations.join(QStringLiteral("\n")).toStdString();
    }

    // Static, so the lambda without captures in the dropped-link test can call it.
    static QString currentRoute() { return pagekit::Navigator::instance().currentRoute(); }

    DriveHarness harness;
};

TEST_P(BleDriveSafetyTest, QuitWhileHoldingForwardStopsAndDropsTheLink)
{
    BleRemoteControlPanelState *panel = driving();
    ASSERT_NE(panel, nullptr);
    holdForward(panel);
    // Counted from the current tick, because the number of ticks spent on asking for control is
    // not fixed.
    ASSERT_TRUE(harness.waitTick(panel->tickNumber() + 8));
    panel->quit();
    ASSERT_TRUE(harness.waitDriveOver());
    EXPECT_EQ(currentRoute(), QStringLiteral("/ThirdVehicleInfoView"));
    EXPECT_TRUE(moved());
    EXPECT_EQ(harness.bleStopsBeforeDrop(), 1);
    EXPECT_EQ(cleanDisconnects(), 1);
    expectInvariants();
}

TEST_P(BleDriveSafetyTest, FifthQuittingTickAfterAStall)
{
    BleRemoteControlPanelState *panel = driving();
    ASSERT_NE(panel, nullptr);
    holdForward(panel);
    ASSERT_TRUE(harness.waitTick(panel->tickNumber() + 5));
    panel->quit();
    // The stall follows quit() directly, so tick numbers are skipped while the exit is being
    // counted. The drive must close on the first tick after the stall; an exit tied to one exact
    // tick number would be missed.
    harness.stallOverCallback(5);
    ASSERT_TRUE(harness.waitDriveOver());
    EXPECT_EQ(harness.closingTick(), harness.firstTickAfterStall());
    expectInvariants();
}

TEST_P(BleDriveSafetyTest, OnSiteTakeOverAfterTickFiftyEndsTheDrive)
{
    BleRemoteControlPanelState *panel = driving();
    ASSERT_NE(panel, nullptr);
    holdForward(panel);
    // An absolute tick number this time: mode 4 ends a drive only after tick 50, so 52 lies just
    // past that limit.
    ASSERT_TRUE(harness.waitTick(52));
    harness.vehicleKnobs({{"mode", 4}});
    ASSERT_TRUE(harness.waitDriveOver());
    EXPECT_EQ(harness.endingReason(), QStringLiteral("现场遥控器接管"));
    expectInvariants();
}

TEST_P(BleDriveSafetyTest, AnotherHolderInModeFiveEndsTheRequest)
{
    // The holder and the mode are set before the page opens, so the first request already meets
    // another driver. driving() is not used, since it would wait for a grant that is not expected.
    harness.vehicleKnobs({{"holder", "other"}});
    harness.vehicleKnobs({{"mode", 5}});
    ASSERT_NE(harness.openBluetooth(landscape()), nullptr);
    ASSERT_TRUE(harness.waitDriveOver());
    EXPECT_EQ(harness.endingReason(), QStringLiteral("车辆已被他人接管"));
    EXPECT_EQ(harness.bleStopsBeforeDrop(), 0) << "control was never held";
    expectInvariants();
}

TEST_P(BleDriveSafetyTest, EchoDelayAboveFiveHundredLeavesWithStopsOnly)
{
    BleRemoteControlPanelState *panel = driving();
    ASSERT_NE(panel, nullptr);
    holdForward(panel);
    ASSERT_TRUE(harness.waitTick(panel->tickNumber() + 5));
    // Raised only after five ticks of driving, so that control is gained at normal delay and the
    // 700 ms then crosses the limit of 500.
    harness.bleKnobs({{"echoDelayMs", 700}});
    ASSERT_TRUE(harness.waitDriveOver());
    EXPECT_EQ(harness.endingReason(), QStringLiteral("delay"));
    expectInvariants();
}

TEST_P(BleDriveSafetyTest, LinkDroppedByTheVehicleEndsTheDrive)
{
    BleRemoteControlPanelState *panel = driving();
    ASSERT_NE(panel, nullptr);
    holdForward(panel);
    ASSERT_TRUE(harness.waitTick(panel->tickNumber() + 5));
    harness.bleKnobs({{"dropLink", true}});
    ASSERT_TRUE(QTest::qWaitFor([] { return currentRoute() == QStringLiteral("/ThirdVehicleInfoView"); }, kWaitMs));
    EXPECT_EQ(harness.endingReason(), QStringLiteral("蓝牙已断开"));
    EXPECT_EQ(harness.bleStopsBeforeDrop(), 0) << "a dropped link carries no stop";
    // The vehicle's own watchdog stops it.
    QTest::qWait(800);
    // Either a watchdog or a release entry is accepted as proof that the vehicle stopped without
    // help from the app.
    bool watchdog = false;
    for (const QJsonValue &entry : harness.trace())
        watchdog = watchdog || entry[QStringLiteral("kind")].toString() == QStringLiteral("watchdog")
                   || entry[QStringLiteral("kind")].toString() == QStringLiteral("release");
    EXPECT_TRUE(watchdog);
    expectInvariants();
}

TEST_P(BleDriveSafetyTest, BackgroundStopsFirst)
{
    BleRemoteControlPanelState *panel = driving();
    ASSERT_NE(panel, nullptr);
    holdForward(panel);
    ASSERT_TRUE(harness.waitTick(panel->tickNumber() + 5));
    harness.setLifecycle(toolkit::AppLifecycleState::Inactive);
    harness.setLifecycle(toolkit::AppLifecycleState::Paused);
    // The drive must be over before Resumed is sent, which shows that the exit does not depend on
    // the app returning to the foreground.
    ASSERT_TRUE(harness.waitDriveOver());
    harness.setLifecycle(toolkit::AppLifecycleState::Resumed);
    EXPECT_EQ(harness.bleStopsBeforeDrop(), 1);
    expectInvariants();
}

TEST_P(BleDriveSafetyTest, PageClosedMidDriveStopsFirst)
{
    BleRemoteControlPanelState *panel = driving();
    ASSERT_NE(panel, nullptr);
    holdForward(panel);
    ASSERT_TRUE(harness.waitTick(panel->tickNumber() + 5));
    // quit() is not called here: closing the page must by itself send the stop and then
    // disconnect.
    harness.closePage();
    ASSERT_TRUE(harness.waitDriveOver());
    EXPECT_EQ(harness.bleStopsBeforeDrop(), 1);
    EXPECT_EQ(cleanDisconnects(), 1);
    expectInvariants();
}

TEST_P(BleDriveSafetyTest, ExitUnderADialogSendsStopsAndLeavesOnceItCloses)
{
    BleRemoteControlPanelState *panel = driving();
    ASSERT_NE(panel, nullptr);
    holdForward(panel);
    ASSERT_TRUE(harness.waitTick(panel->tickNumber() + 5));
    // With a dialog on top the page cannot leave yet. The 1.5 s wait is longer than the one-second
    // leave after quit(), so that attempt falls while the dialog is still open.
    harness.openForeignDialog();
    panel->quit();
    QTest::qWait(1500);
    // The reason is fixed as soon as the drive begins to end, before the page has left.
    EXPECT_TRUE(harness.endingReason().has_value());
    harness.closeForeignDialog();
    ASSERT_TRUE(harness.waitDriveOver());
    expectInvariants();
}

// The parameter is the landscape flag, and the function turns it into a readable suffix for the
// test name.
INSTANTIATE_TEST_SUITE_P(Pages, BleDriveSafetyTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? "Landscape" : "Portrait";
                         });

} // namespace
