// Cellular drives against the mosquitto broker and the simulated vehicle, one fault or exit per
// test, each checked on the vehicle's trace with the harness's three invariants: a stop before
// every clean disconnect, no throttle once the drive began to end, exits that survive stalls.
#include "support/drive_harness.h"

#include "drive/remote_control_panel_state.h"
#include "modules/vehicle_control/controllers/vehicle_control_controller.h"
#include "pagekit/navigator.h"
#include "toolkit/lifecycle.h"
#include "widgets/confirm_dialog.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

using app::RemoteControlPanelState;
using drivetest::DriveHarness;
using drivetest::kWaitMs;

namespace {

// googletest builds a new fixture object for each test, so every test has its own harness, started
// in SetUp(). A test opens the page, brings about one fault or exit, waits for the ending, and
// then reads what the vehicle recorded.
class DriveSafetyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // start() hands back an error text that is empty on success. A failed ASSERT in SetUp()
        // makes googletest skip the test body, so no test runs on a harness that did not start.
        const QString error = harness.start();
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    /// Opens the page, waits for the grant and the end of the brake phase.
    RemoteControlPanelState *driving()
    {
        RemoteControlPanelState *panel = harness.openCellular();
        // ASSERT_NE cannot be used here because it returns without a value, so the failure is
        // recorded and null is returned. Callers therefore have to assert on the result before
        // using it.
        EXPECT_NE(panel, nullptr);
        if (!panel)
            return nullptr;
        // A grant or tick that does not come in time is recorded as a failure, yet the panel is
        // still returned and the test goes on.
        EXPECT_TRUE(harness.waitGranted());
        EXPECT_TRUE(harness.waitTick(32));
        return panel;
    }

    /// Holds the forward button for the rest of the drive (also while quitting).
    void holdForward(RemoteControlPanelState *panel)
    {
        panel->setThrottleInput(1);
        // The first call covers the time up to the next tick; after that each ticked signal
        // presses the button again. The panel is also the context object, so the connection ends
        // with it.
        QObject::connect(panel, &RemoteControlPanelState::ticked, panel, [panel] { panel->setThrottleInput(1); });
    }

    // Shows that forward commands really arrived, without which the rule against throttle while
    // ending would hold for a drive that never moved. A command lacking the throttle field reads
    // as 0 and does not count.
    bool vehicleMoved()
    {
        for (const QJsonObject &f : harness.driveCommands()) {
            if (f.value("throttle").toDouble() > 0)
                return true;
        }
        return false;
    }

    void expectInvariants()
    {
        const QStringList violations = harness.checkInvariants();
        EXPECT_TRUE(violations.isEmpty()) << violations.join(QStringLiteral("\n")).toStdString();
    }

    static QString currentRoute() { return pagekit::Navigator::instance().currentRoute(); }

    /// Confirms the dialog on top.
    static bool confirmTopDialog()
    {
        pagekit::Route *top = pagekit::Navigator::instance().topRoute();
        // There may be no route, or the top one may show another view, and the cast gives null for
        // both. Returning false then lets a caller poll until the dialog is up.
        auto *view = top ? qobject_cast<app::ConfirmDialogView *>(top->view()) : nullptr;
        if (!view)
            return false;
        view->state()->confirmTapped();
        return true;
    }

    DriveHarness harness;
};

TEST_F(DriveSafetyTest, QuitWhileHoldingForwardSendsOnlyStopsAndLeaves)
{
    RemoteControlPanelState *panel = driving();
    ASSERT_NE(panel, nullptr);
    holdForward(panel);
    ASSERT_TRUE(harness.waitTick(40));
    // The button is still pressed again on every tick from here on, so throttle leaking into the
    // ending would show up in the vehicle's trace.
    panel->quit();
    ASSERT_TRUE(harness.waitDriveOver());
    EXPECT_EQ(currentRoute(), QStringLiteral("/ThirdVehicleInfoView"));
    EXPECT_TRUE(vehicleMoved());
    EXPECT_EQ(harness.cleanDisconnects(), 1);
    EXPECT_EQ(harness.endingReason(), QStringLiteral("quit"));
    expectInvariants();
}

TEST_F(DriveSafetyTest, NoGrantExitFiresAfterAStallOverTickFifty)
{
    // Set before the page opens, so that the drive never gets a grant. This is also why the test
    // does not use driving(), which waits for one.
    harness.vehicleKnobs({{"refuseGrant", true}});
    ASSERT_NE(harness.openCellular(), nullptr);
    harness.stallOver(50);
    ASSERT_TRUE(harness.waitDriveOver());
    EXPECT_EQ(harness.endingReason(), QStringLiteral("no grant"));
    EXPECT_GE(harness.endingTick(), 50);
    // The limit has to hold for any tick from 50 on, not just for 50 itself. If the stall swallows
    // 50 and the next tick is 53, the drive must end at 53.
    EXPECT_EQ(harness.endingTick(), harness.firstTickAfterStall());
    EXPECT_EQ(currentRoute(), QStringLiteral("/ThirdVehicleInfoView"));
    expectInvariants();
}

TEST_F(DriveSafetyTest, SilentVehicleEndsByTheDelayCheckAfterAStallOverTickThirty)
{
    harness.vehicleKnobs({{"silent", true}});
    RemoteControlPanelState *panel = harness.openCellular();
    ASSERT_NE(panel, nullptr);
    harness.stallOver(30);
    // Waits for the ending only: the drive is not over until the dialog below has been confirmed.
    ASSERT_TRUE(harness.waitEnding());
    EXPECT_TRUE(harness.endingReason()->startsWith(QStringLiteral("您的网络延迟太高")))
        << harness.endingReason()->toStdString();
    EXPECT_GE(harness.endingTick(), 30);
    EXPECT_EQ(harness.endingTick(), harness.firstTickAfterStall());
    // The loop has already stopped ticking while its dialog is still waiting for an answer.
    EXPECT_FALSE(panel->tickClockActive());
    // The time-out dialog returns to the vehicle page, and only there.
    ASSERT_TRUE(QTest::qWaitFor([] { return confirmTopDialog(); }, kWaitMs));
    ASSERT_TRUE(harness.waitDriveOver());
    EXPECT_EQ(currentRoute(), QStringLiteral("/ThirdVehicleInfoView"));
    // A depth of 1 means that neither the dialog nor the control page is left on the stack.
    EXPECT_EQ(pagekit::Navigator::instance().depth(), 1);
    expectInvariants();
}

TEST_F(DriveSafetyTest, FifthQuittingTickClosesTheLinkAfterAStall)
{
    RemoteControlPanelState *panel = driving();
    ASSERT_NE(panel, nullptr);
    holdForward(panel);
    ASSERT_TRUE(harness.waitTick(38));
    panel->quit();
    // The stall begins after quit() and spans the fifth quitting tick, so the link must close on
    // the first tick that does run, even though its count is past five.
    harness.stallOverCallback(5);
    ASSERT_TRUE(harness.waitDriveOver());
    EXPECT_EQ(harness.closingTick(), harness.firstTickAfterStall());
    EXPECT_EQ(harness.cleanDisconnects(), 1);
    expectInvariants();
}

TEST_F(DriveSafetyTest, TakeOverByAnotherClientEndsTheDrive)
{
    RemoteControlPanelState *panel = driving();
    ASSERT_NE(panel, nullptr);
    holdForward(panel);
    ASSERT_TRUE(harness.waitTick(36));
    // Changed only once the drive has its grant, so the ending comes from the new holder and not
    // from a grant that never came.
    harness.vehicleKnobs({{"holder", "other"}});
    ASSERT_TRUE(harness.waitDriveOver());
    EXPECT_EQ(harness.endingReason(), QStringLiteral("taken over"));
    expectInvariants();
}

TEST_F(DriveSafetyTest, PageClosedMidDriveStopsFirst)
{
    RemoteControlPanelState *panel = driving();
    ASSERT_NE(panel, nullptr);
    holdForward(panel);
    ASSERT_TRUE(harness.waitTick(40));
    // quit() is not called here; closing the page alone has to bring the stop and the single clean
    // disconnect.
    harness.closePage();
    ASSERT_TRUE(harness.waitDriveOver());
    EXPECT_EQ(harness.cleanDisconnects(), 1);
    EXPECT_TRUE(vehicleMoved());
    expectInvariants();
}

TEST_F(DriveSafetyTest, BackgroundEndsTheDriveWithAStop)
{
    RemoteControlPanelState *panel = driving();
    ASSERT_NE(panel, nullptr);
    holdForward(panel);
    ASSERT_TRUE(harness.waitTick(40));
    harness.setLifecycle(toolkit::AppLifecycleState::Inactive);
    harness.setLifecycle(toolkit::AppLifecycleState::Paused);
    ASSERT_TRUE(harness.waitDriveOver());
    EXPECT_EQ(harness.endingReason(), QStringLiteral("background"));
    // The reason is checked before the app resumes, the route and the disconnect count after it,
    // so coming back must neither reopen the drive nor disconnect a second time.
    harness.setLifecycle(toolkit::AppLifecycleState::Resumed);
    EXPECT_EQ(currentRoute(), QStringLiteral("/ThirdVehicleInfoView"));
    EXPECT_EQ(harness.cleanDisconnects(), 1);
    expectInvariants();
}

TEST_F(DriveSafetyTest, ExitUnderADialogQuitsAtOnceAndLeavesOnceItCloses)
{
    RemoteControlPanelState *panel = driving();
    ASSERT_NE(panel, nullptr);
    holdForward(panel);
    ASSERT_TRUE(harness.waitTick(36));
    // Opened before the take-over, so that the ending finds the control page covered.
    harness.openForeignDialog();
    harness.vehicleKnobs({{"holder", "other"}});
    ASSERT_TRUE(harness.waitEnding());
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->linkClosed(); }, kWaitMs)) << "quitting closes the link";
    EXPECT_EQ(currentRoute(), QStringLiteral("/VehicleControlView")) << "the page waits under the dialog";
    harness.closeForeignDialog();
    ASSERT_TRUE(harness.waitDriveOver());
    EXPECT_EQ(harness.cleanDisconnects(), 1);
    expectInvariants();
}

TEST_F(DriveSafetyTest, BrokerLostEndsTheDriveAndNothingFollowsItsReturn)
{
    RemoteControlPanelState *panel = driving();
    ASSERT_NE(panel, nullptr);
    holdForward(panel);
    ASSERT_TRUE(harness.waitTick(40));
    harness.killBroker();
    QElapsedTimer down;
    down.start();
    ASSERT_TRUE(harness.waitEnding());
    EXPECT_TRUE(harness.endingReason()->startsWith(QStringLiteral("您的网络延迟太高")));
    // Keeps the broker down for at least 2000 ms in total. If the ending came after 1400 ms this
    // waits 600 more; after 2500 ms the difference is negative and becomes 0.
    QTest::qWait(int(std::max<qint64>(0, 2000 - down.elapsed())));
    ASSERT_TRUE(harness.restartBroker().isEmpty());
    // The vehicles reconnect every second; give the phone every chance to send something.
    QTest::qWait(3000);
    const auto commands = harness.driveCommands();
    ASSERT_FALSE(commands.isEmpty());
    const auto lastSequence = commands.last().value("header").toObject().value("sequenceNum").toDouble();
    // Every command that reached the vehicle was sent before the broker went away.
    EXPECT_LT(lastSequence, panel->command().header().sequencenum());
    EXPECT_EQ(harness.cleanDisconnects(), 0) << "the stop could not go out";
    // The vehicle's own watchdog stopped it.
    bool watchdog = false;
    for (const QJsonValue &entry : harness.trace())
        watchdog = watchdog || entry[QStringLiteral("kind")].toString() == QStringLiteral("watchdog");
    EXPECT_TRUE(watchdog);
    expectInvariants();
}

TEST_F(DriveSafetyTest, LaggingVehicleEndsTheDriveAfterThreeLateStates)
{
    RemoteControlPanelState *panel = driving();
    ASSERT_NE(panel, nullptr);
    holdForward(panel);
    // 400 ms lies above the 350 ms named in the expected reason, so every lagging state is late.
    // The lag starts after driving(), which leaves the grant and the brake phase undisturbed.
    harness.vehicleKnobs({{"stateLagMs", 400}});
    ASSERT_TRUE(harness.waitEnding());
    EXPECT_EQ(harness.endingReason(), QStringLiteral("您的网络延迟太高连续三次超过350ms"));
    EXPECT_EQ(harness.cleanDisconnects(), 1);
    expectInvariants();
}

} // namespace
