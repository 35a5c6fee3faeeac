// The cellular control loop in virtual time: the command computation, the tick's phases and
// exits, the state reader, the idle dialog, quitting, and the safety rules (stops only once the
// drive ends, one stop before the link closes, exits that survive skipped ticks).
#include "panel_test_support.h"

#include "drive/tick_clock.h"

#include <QSignalSpy>
#include <QTest>

using namespace paneltest;
using Proto = app::RemoteControlCommand;
using namespace std::chrono_literals;

namespace {

// Drives the panel with a hand-fed clock, link and page: connectLink starts the ticks, tick and
// ticks advance them, state and raw deliver vehicle messages, and link->sent holds the commands
// that went out. The tick number since the connection decides the phase: braking up to 29, the
// inputs and the delay check from 30, further checks around 50. Vehicle messages grant the drive
// or end it, and each ending tested here has a stop as the last command before the link closes.
// Tests that want to get past tick 30 must therefore keep delivering fresh states, which drive
// does along with its ticks.
class RemoteControlPanelTest : public PanelFixture
{
};

TEST_F(RemoteControlPanelTest, FirstShowSetsUpTheDriveAndTicksStartOnConnection)
{
    // The drive's id is the start time plus the user id; the vehicle's messages are matched
    // against it to tell this drive from another.
    EXPECT_EQ(panel->clientId(), kStart + kUser);
    EXPECT_EQ(link->userId, kUser);
    EXPECT_EQ(panel->stateMode(), QStringLiteral("UNKNOWN"));
    EXPECT_EQ(panel->drivingMode(), -1);
    EXPECT_TRUE(panel->safety());
    EXPECT_EQ(panel->throttleFactor(), 10);
    EXPECT_EQ(panel->topics().command, QStringLiteral("remote_control_command_306"));
    EXPECT_FALSE(clock->isActive()) << "no ticks before the link is connected";
    connectLink();
    EXPECT_TRUE(clock->isActive());
    // At 100 ms per tick, tick 30 falls 3 seconds after the connection and tick 50 falls 5 seconds
    // after it.
    EXPECT_EQ(clock->period_, 100ms);
    ASSERT_TRUE(tick());
    ASSERT_EQ(link->sent.size(), 1);
    const Proto &first = last();
    EXPECT_EQ(first.header().sequencenum(), 1u);
    EXPECT_EQ(first.header().modulename(), "RemoteControl");
    EXPECT_EQ(first.uniqueclientid(), kStart + kUser);
    EXPECT_EQ(first.source(), Proto::MOBILE_PHONE);
    EXPECT_EQ(first.drivingmode(), Proto::COMPLETE_AUTO_DRIVE);
}

TEST_F(RemoteControlPanelTest, BrakePhaseIgnoresInputsForTwentyNineTicks)
{
    connectLink();
    // Set before the first tick to show that inputs are kept during the brake phase and take
    // effect at tick 30 without being set again.
    panel->setThrottleInput(1);
    panel->setSteer(-1);
    ticks(29);
    ASSERT_EQ(link->sent.size(), 29);
    for (const Proto &c : link->sent) {
        EXPECT_EQ(c.brake(), 30);
        EXPECT_EQ(c.throttle(), 0);
        EXPECT_EQ(c.steeringtarget(), 0);
        EXPECT_TRUE(c.enableremoteengage());
        EXPECT_FALSE(c.enablesafety()) << "no grant yet";
    }
    // Gives the grant and a fresh stamp; without an answer from the vehicle, tick 30 would end the
    // drive instead of sending a command.
    state(ownState());
    tick(); // tick 30: the inputs drive
    EXPECT_EQ(last().brake(), 0);
    EXPECT_EQ(last().throttle(), 10);
    EXPECT_EQ(last().steeringtarget(), 100);
    EXPECT_TRUE(last().enablesafety());
}

// Steering is the input times -100 outside a dead zone. Throttle is the input's size times the
// factor, and a result below 0.8 becomes 0: 0.05 times 10 is 0.5 and gives 0, while 0.03 times 30
// is 0.9 and passes. The gear turns to reverse below -0.1, to drive above 0.1, and stays as it was
// in between.
TEST_F(RemoteControlPanelTest, ComputeCommandTable)
{
    connectLink();
    // The order of the rows matters, because one panel runs them all and the gear carries over. An
    // input of 0.1 expects reverse only because the row before it selected reverse.
    const struct
    {
        qreal steer, throttle;
        bool speedMode;
        double steeringTarget, throttleOut;
        Proto::GearPosition gear; // expected after the call
    } cases[] = {
        {0.04, 0, false, 0, 0, Proto::GEAR_DRIVE}, // inside the dead zone
        {-0.04, 0, false, 0, 0, Proto::GEAR_DRIVE},
        {-1, 0, false, 100, 0, Proto::GEAR_DRIVE}, // left is positive
        {1, 0, false, -100, 0, Proto::GEAR_DRIVE},
        {0.5, 0, false, -50, 0, Proto::GEAR_DRIVE},
        {0, 0.05, false, 0, 0, Proto::GEAR_DRIVE}, // 0.5 is below 0.8: no throttle, gear kept
        {0, -0.5, false, 0, 5, Proto::GEAR_REVERSE},
        {0, 0.1, false, 0, 1, Proto::GEAR_REVERSE}, // exactly 0.1: gear unchanged
        {0, -0.1, false, 0, 1, Proto::GEAR_REVERSE},
        {0, 0.5, false, 0, 5, Proto::GEAR_DRIVE},
        {0, -0.1, false, 0, 1, Proto::GEAR_DRIVE}, // exactly -0.1: still drive
        {0, 1, true, 0, 30, Proto::GEAR_DRIVE},    // speed mode factor 30
        {0, 0.02, true, 0, 0, Proto::GEAR_DRIVE},  // 0.6 < 0.8
        {0, 0.03, true, 0, 0.9, Proto::GEAR_DRIVE},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "steer " << c.steer << " throttle " << c.throttle << " speed "
                                        << c.speedMode);
        panel->setSpeedMode(c.speedMode);
        // Called directly, this sends a command at once with no tick, so the brake phase does not
        // apply and the brake is 0.
        panel->computeCommand(c.steer, c.throttle);
        EXPECT_DOUBLE_EQ(last().steeringtarget(), c.steeringTarget);
        // A tolerance is needed because products such as 0.03 times 30 are not exact in binary
        // floating point.
        EXPECT_NEAR(last().throttle(), c.throttleOut, 1e-9);
        EXPECT_EQ(last().gearlocation(), c.gear);
        EXPECT_EQ(last().brake(), 0);
        EXPECT_FALSE(last().parkingbrake());
        EXPECT_EQ(panel->throttleFactor(), c.speedMode ? 30 : 10);
    }
    // Numbering starts at 1 and rises by one with each command sent, with no gaps.
    const auto count = link->sent.size();
    for (qsizetype i = 0; i < count; ++i)
        EXPECT_EQ(link->sent[i].header().sequencenum(), quint32(i + 1));
}

TEST_F(RemoteControlPanelTest, StateReaderGrantTakeOverAndIgnoredIds)
{
    connectLink();
    QSignalSpy obtained(panel.get(), &RemoteControlPanelState::controlObtainedChanged);
    // An id of -1 names no drive: it neither grants control nor counts as a take-over, though the
    // mode text is still read.
    state({{"driving_mode", 8}, {"remote_client_id", -1}, {"remote_cmd_timestamp", 0}});
    EXPECT_FALSE(panel->controlObtained());
    EXPECT_EQ(page.leaves, 0);
    EXPECT_EQ(panel->stateMode(), QStringLiteral("手机遥控"));

    state(ownState(8));
    EXPECT_TRUE(panel->controlObtained());
    state(ownState(8));
    EXPECT_EQ(obtained.count(), 2) << "called on every message naming the drive";

    // Once control is granted, an id that differs from this drive's means that somebody else has
    // the vehicle, and the panel leaves at once.
    state({{"driving_mode", 5}, {"source", 0}, {"remote_client_id", panel->clientId() + 1}});
    EXPECT_EQ(panel->stateMode(), QStringLiteral("远程接管"));
    EXPECT_EQ(page.toasts, QStringList{QStringLiteral("车辆已被他人接管")});
    EXPECT_EQ(page.leaves, 1);
    ASSERT_TRUE(link->closed);
    EXPECT_TRUE(isStop(link->sent.last())) << "the last command before the link closed is a stop";
}

TEST_F(RemoteControlPanelTest, ModeTextsAndUnknownMode)
{
    // Only mode 5 depends on the source: 1 is this phone's kind of control, while 0 or no source
    // is a remote take-over. A null source or an undefined mode leaves the key out of the message.
    const struct
    {
        QJsonValue mode, source;
        const char *text;
    } cases[] = {
        {0, {}, "准备状态"}, {1, {}, "自动驾驶"},
        {2, {}, "仅转向"},   {3, {}, "仅速度"},
        {4, {}, "现场接管"}, {5, 1, "手机遥控"},
        {5, 0, "远程接管"},  {5, {}, "远程接管"},
        {6, {}, "安全接管"}, {7, {}, "紧急模式"},
        {8, {}, "手机遥控"}, {9, {}, "UNKNOWN"},
        {-1, {}, "UNKNOWN"}, {QJsonValue::Undefined, {}, "UNKNOWN"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // A new panel per row, so that a text left by the row before cannot pass for the result of
        // this one.
        makePanel();
        QJsonObject json;
        if (!c.mode.isUndefined())
            json.insert("driving_mode", c.mode);
        if (!c.source.isNull())
            json.insert("source", c.source);
        state(json);
        EXPECT_EQ(panel->stateMode(), QString::fromUtf8(c.text));
    }
    // A first message in mode 9 keeps drivingMode at -1, so the mode-0 rule cannot apply.
    makePanel();
    state({{"driving_mode", 9}});
    EXPECT_EQ(panel->drivingMode(), -1);
}

TEST_F(RemoteControlPanelTest, ThreeLateStatesInARowEndTheDrive)
{
    driveGranted();
    // The limit is 350 ms. The 200 at the third place clears the count, so the run of three is
    // made of messages 4, 5 and 6. Without that reset the drive would end at message 4.
    const qint64 delays[] = {400, 400, 200, 400, 400, 400};
    int endedAt = -1;
    for (int i = 0; i < 6; ++i) {
        state(ownState(5, delays[i]));
        if (endedAt < 0 && panel->overTimeQuitting())
            endedAt = i + 1;
    }
    EXPECT_EQ(endedAt, 6);
    EXPECT_EQ(page.overTimeDialogs, QStringList{QStringLiteral("您的网络延迟太高连续三次超过350ms")});
    // The time-out is recorded once, with the same text as the dialog shows.
    ASSERT_EQ(page.records.size(), 1);
    EXPECT_EQ(page.records[0].first, QStringLiteral("net_control_timeout"));
    EXPECT_EQ(page.records[0].second.value("reason").toString(), QStringLiteral("您的网络延迟太高连续三次超过350ms"));
    EXPECT_EQ(page.overTimeEvents, 1);
    EXPECT_TRUE(link->closed);
    EXPECT_TRUE(isStop(link->sent.last()));
    EXPECT_FALSE(clock->isActive()) << "the command timer stops with the link";
}

TEST_F(RemoteControlPanelTest, WrongKeyTypesStopReadingThatMessageOnly)
{
    // One panel receives the whole series, so each malformed message must leave the grant unset
    // for the valid one at the end to prove anything.
    connectLink();
    const qint64 id = panel->clientId();
    // "remote_client_id" as text: the mode text changes (read before it), the grant does not.
    state({{"driving_mode", 8}, {"remote_client_id", QString::number(id)}});
    EXPECT_EQ(panel->stateMode(), QStringLiteral("手机遥控"));
    EXPECT_FALSE(panel->controlObtained());
    // With a stamp, the id is read before the stamp is kept: neither the stamp nor the text stay.
    state(
        {{"driving_mode", 1}, {"remote_cmd_timestamp", double(now) / 1000}, {"remote_client_id", QString::number(id)}});
    EXPECT_FALSE(panel->lastRemoteTs().has_value());
    EXPECT_EQ(panel->stateMode(), QStringLiteral("手机遥控"));
    // A mode with a fraction is not a mode: nothing of the message is read.
    state({{"driving_mode", 4.5}, {"remote_client_id", id}});
    EXPECT_FALSE(panel->controlObtained());
    // A stamp as text stops before the grant.
    state({{"driving_mode", 8}, {"remote_cmd_timestamp", "1"}, {"remote_client_id", id}});
    EXPECT_FALSE(panel->controlObtained());
    // Not an object, not UTF-8, not JSON: ignored; the next message is read as usual.
    raw("[1,2]");
    raw("\xff\xfe{}");
    raw("{\"driving_mode\":");
    state({{"driving_mode", 8}, {"remote_client_id", id}});
    EXPECT_TRUE(panel->controlObtained());
    // Only the first message of a delivery is read.
    makePanel();
    // Both payloads are valid, so a reader that went on to the second would show the text of mode
    // 0.
    panel->readStates({QByteArray(R"({"driving_mode":1})"), QByteArray(R"({"driving_mode":0})")});
    EXPECT_EQ(panel->stateMode(), QStringLiteral("自动驾驶"));
}

TEST_F(RemoteControlPanelTest, DriveIdsCompareAsExactSixtyFourBitIntegers)
{
    // An id beyond 2^53, where doubles lose the last digit: id + 1 must not count as this drive.
    now = 9'007'199'254'740'000;
    makePanel();
    connectLink();
    const qint64 id = panel->clientId();
    // 2^53 is 9007199254740992, which is 992 above the time set here, so the user id has to supply
    // the rest. This check keeps the test from passing with an id that a double could still hold
    // exactly.
    ASSERT_GT(id, qint64(1) << 53);
    // The message is built as text so that the id's digits reach the reader exactly as written.
    const QByteArray other = QStringLiteral(R"({"driving_mode":1,"remote_client_id":%1})").arg(id + 1).toUtf8();
    raw(other);
    EXPECT_FALSE(panel->controlObtained());
    raw(QStringLiteral(R"({"driving_mode":1,"remote_client_id":%1})").arg(id).toUtf8());
    EXPECT_TRUE(panel->controlObtained());
}

// Tick 30 is the first to check the delay. With no stamp from the vehicle the delay is counted
// from zero, so the dialog shows the whole current time in milliseconds.
TEST_F(RemoteControlPanelTest, NoAnswerEndsAtTickThirtyWithTheEpochAsDelay)
{
    connectLink();
    ticks(29);
    EXPECT_TRUE(page.overTimeDialogs.isEmpty());
    tick();
    ASSERT_EQ(page.overTimeDialogs.size(), 1);
    EXPECT_EQ(page.overTimeDialogs[0], QStringLiteral("您的网络延迟太高%1ms").arg(now));
    ASSERT_FALSE(page.records.isEmpty());
    EXPECT_FALSE(page.records[0].second.value("last_ts").isValid()) << "null without a vehicle stamp";
    EXPECT_TRUE(link->closed);
    // Tick 30 adds no ordinary command of its own; the check ends the drive first and only the
    // stop goes out.
    ASSERT_EQ(link->sent.size(), 30) << "29 brake commands and the stop before closing";
    EXPECT_TRUE(isStop(link->sent.last()));
    EXPECT_FALSE(clock->isActive());
    // The dialog's confirm returns to the vehicle page once.
    page.overTimeConfirm();
    EXPECT_EQ(page.backToVehiclePage, 1);
    EXPECT_EQ(page.closedDialogs, 1);
}

// The check is put off, not dropped: ticks 30 and 31 pass under the sheet with the link open, and
// the first tick after the sheet is gone ends the drive.
TEST_F(RemoteControlPanelTest, SheetOnTopDefersTheTimeOutUntilItIsGone)
{
    connectLink();
    page.sheetOnTop = true;
    ticks(31);
    EXPECT_TRUE(page.overTimeDialogs.isEmpty());
    EXPECT_FALSE(link->closed);
    page.sheetOnTop = false;
    tick();
    EXPECT_EQ(page.overTimeDialogs.size(), 1);
    EXPECT_TRUE(link->closed);
}

TEST_F(RemoteControlPanelTest, ExitsDueAtSkippedTicksFireAtTheFirstTickAfter)
{
    // No grant: the check due at tick 50 fires at 52 when 50 and 51 were skipped, and once only.
    connectLink();
    for (int i = 0; i < 49; ++i) {
        tick();
        // The fresh stamp keeps the delay check at tick 30 from ending the drive, while the id of
        // -1 withholds the grant, so only the missing grant is left to act.
        state({{"driving_mode", 0}, {"remote_cmd_timestamp", double(now) / 1000.0}, {"remote_client_id", -1}});
    }
    EXPECT_EQ(page.leaves, 0);
    page.pageIsTop = true;
    // The argument is the number of ticks skipped before this one: from 49, skipping 50 and 51
    // arrives at 52. A check for tick 50 by equality would be missed for good.
    tick(2);
    EXPECT_EQ(panel->tickNumber(), 52);
    EXPECT_EQ(page.toasts, QStringList{QStringLiteral("接管失败,当前车辆状态准备状态")});
    EXPECT_EQ(page.leaves, 1);
    EXPECT_TRUE(isStop(link->sent.last()));

    // The safety switch is reset once at the first tick past 50, even when 50 was skipped.
    makePanel();
    driveGranted();
    drive(10); // tick 40
    // Switched off before tick 50, so that the reset has something to change.
    panel->setSafety(false);
    tick(10); // tick 51
    EXPECT_TRUE(panel->safety());
    state(ownState());
    panel->setSafety(false);
    drive(1);
    EXPECT_FALSE(panel->safety()) << "reset once only";
}

// Both modes are tolerated up to and including tick 50, which gives the vehicle time to settle,
// and end the drive from tick 51.
TEST_F(RemoteControlPanelTest, ModeZeroAndFourAfterTickFiftyLeave)
{
    driveGranted(); // tick 30
    state({{"driving_mode", 4}, {"remote_client_id", panel->clientId()}});
    EXPECT_EQ(page.leaves, 0) << "on-site take-over before tick 50 is kept";
    drive(21); // tick 51
    state({{"driving_mode", 4}, {"remote_client_id", panel->clientId()}});
    EXPECT_EQ(page.toasts.last(), QStringLiteral("车辆状态异常, 当前模式:现场接管"));
    EXPECT_EQ(page.leaves, 1);

    makePanel();
    // The page object outlives makePanel and its counters carry over, so the count is cleared by
    // hand for the second half.
    page.leaves = 0;
    page.pageIsTop = true;
    driveGranted();
    // Each tick is answered in mode 0 with a current stamp, so the delay check stays quiet and
    // only the mode can end the drive.
    const auto ready = [this] {
        tick();
        state({{"driving_mode", 0}, {"remote_client_id", -1}, {"remote_cmd_timestamp", double(now) / 1000}});
    };
    for (int i = 0; i < 20; ++i) // up to tick 50: kept
        ready();
    EXPECT_EQ(page.leaves, 0);
    ready();
    EXPECT_EQ(page.toasts.last(), QStringLiteral("车辆主动退出接管模式"));
    EXPECT_EQ(page.leaves, 1);
}

TEST_F(RemoteControlPanelTest, QuittingSendsFiveStopsThenClosesAndLeaves)
{
    driveGranted();
    panel->setThrottleInput(1);
    tick();
    // Shows that the vehicle was being driven, so the stops that follow are a real change and not
    // what was already going out.
    ASSERT_GT(last().throttle(), 0);
    QSignalSpy ending(panel.get(), &RemoteControlPanelState::driveEnding);
    const auto before = link->sent.size();
    panel->quit();
    EXPECT_EQ(page.toasts, QStringList{QStringLiteral("退出中...")});
    ASSERT_EQ(ending.count(), 1);
    // A held forward button and the wheel keep pushing while quitting: nothing of it goes out.
    for (int i = 0; i < 6; ++i) {
        panel->setThrottleInput(1);
        panel->setSteer(1);
        tick();
        state(ownState());
    }
    // Six ticks were run, yet only five commands go out before the link closes. The last of the
    // five is also the stop before closing, and no extra one is added.
    ASSERT_EQ(link->sentAtClose - before, 5) << "exactly five quitting commands";
    for (qsizetype i = before; i < link->sent.size(); ++i)
        EXPECT_TRUE(isStop(link->sent[i])) << "command " << i;
    EXPECT_EQ(link->sent.size(), link->sentAtClose) << "nothing after the link closed";
    EXPECT_EQ(page.leaves, 1);
    // The ending sequence is the number of the last command sent before quitting, so commands with
    // a higher number belong to the ending.
    EXPECT_EQ(panel->endingSequence(), link->sent[before - 1].header().sequencenum());
}

// The five stops are counted in ticks, so with the clock stopped they would never finish. A timer
// in real time closes the link and leaves the page instead, which is why this test waits for real.
TEST_F(RemoteControlPanelTest, QuittingLeavesAfterTwoSecondsWhenNoTickComes)
{
    driveGranted();
    link->callbacks.lost(); // the ticks stop
    panel->quit();
    EXPECT_EQ(page.leaves, 0);
    QTest::qWait(int(RemoteControlPanelState::kQuitLeaveDelay.count()) + 300);
    EXPECT_EQ(page.leaves, 1);
    EXPECT_TRUE(link->closed);
}

TEST_F(RemoteControlPanelTest, ExitUnderADialogQuitsAtOnceAndLeavesWhenThePageIsOnTop)
{
    driveGranted();
    panel->setThrottleInput(1);
    tick();
    page.pageIsTop = false; // a dialog is open above the page
    // The take-over ends the drive at once, but leaving is held back until the page is on top
    // again.
    state({{"driving_mode", 8}, {"remote_client_id", panel->clientId() + 5}});
    EXPECT_EQ(page.leaves, 0);
    EXPECT_TRUE(panel->isQuit());
    const auto before = link->sent.size();
    panel->setThrottleInput(1);
    // Eight ticks are more than the five that quitting needs, so the link closes while the dialog
    // is still open.
    ticks(8);
    for (qsizetype i = before; i < link->sent.size(); ++i)
        EXPECT_TRUE(isStop(link->sent[i]));
    EXPECT_TRUE(link->closed) << "the fifth quitting tick closes the link";
    EXPECT_EQ(page.leaves, 0);
    page.pageIsTop = true;
    // The leave that was held back is taken up at the next tick, without a second toast.
    tick();
    EXPECT_EQ(page.leaves, 1);
    EXPECT_EQ(page.toasts, QStringList{QStringLiteral("车辆已被他人接管")});
}

// The count stands at 1 after the grant at tick 30, so 298 further ticks without input make 299
// and the next one opens the dialog. Each tick is answered with a fresh state, or the delay check
// would end the drive long before.
TEST_F(RemoteControlPanelTest, IdleDialogOnceAtThreeHundredAndContinueRestartsTheCount)
{
    driveGranted(); // tick 30, idle 1
    for (int i = 0; i < 298; ++i) {
        tick();
        state(ownState());
    }
    EXPECT_EQ(panel->idleTicks(), 299);
    EXPECT_EQ(page.idleDialogs, 0);
    tick();
    EXPECT_EQ(page.idleDialogs, 1);
    tick(); // 301: no second dialog
    EXPECT_EQ(page.idleDialogs, 1);
    page.idleContinue();
    EXPECT_EQ(panel->idleTicks(), 0);
    EXPECT_EQ(page.closedDialogs, 1);
    EXPECT_FALSE(panel->isQuit());
    // An input also restarts the count.
    drive(100);
    panel->setSteer(0.5);
    drive(1);
    EXPECT_EQ(panel->idleTicks(), 0);
}

TEST_F(RemoteControlPanelTest, IdleCountdownEndAndDirectExitQuit)
{
    for (bool countdown : {true, false}) {
        SCOPED_TRACE(countdown ? "countdown end" : "直接退出");
        makePanel();
        driveGranted();
        drive(298);
        tick(2); // the 300th idle tick comes late: the count is of ticks, not periods
        // The page's count carries over from the first round, so the second round expects 2.
        ASSERT_EQ(page.idleDialogs, countdown ? 1 : 2);
        const int closed = page.closedDialogs;
        if (countdown)
            page.idleCountdownEnd();
        else
            page.idleExit();
        EXPECT_TRUE(panel->isQuit());
        // When the countdown ends, the panel closes the dialog itself; on the direct exit it makes
        // no such call.
        EXPECT_EQ(page.closedDialogs, closed + (countdown ? 1 : 0));
        EXPECT_EQ(page.toasts.last(), QStringLiteral("退出中..."));
        ticks(5);
        EXPECT_TRUE(link->closed);
    }
}

TEST_F(RemoteControlPanelTest, RefusedPublishDoesNotSkipTheTick)
{
    connectLink();
    // The only state of this test. By tick 30 its stamp is about 3 seconds old, far over the 350
    // ms limit.
    state(ownState());
    link->connected = false; // the client is reconnecting on its own
    ticks(40);
    // 29 refused brake commands, then the delay check at tick 30 ran all the same: its stop was
    // refused too, and the drive ended there.
    EXPECT_EQ(link->refused, 30);
    // Forty ticks were asked for, but the clock stopped when the drive ended at tick 30.
    EXPECT_EQ(panel->tickNumber(), 30);
    EXPECT_EQ(page.overTimeDialogs.size(), 1);
    EXPECT_FALSE(clock->isActive());
}

TEST_F(RemoteControlPanelTest, BackgroundQuitAndShutdownSendOneStopBeforeClosing)
{
    driveGranted();
    panel->setThrottleInput(1);
    tick();
    QSignalSpy closing(panel.get(), &RemoteControlPanelState::linkClosing);
    panel->quitFromPage();
    // The inputs are cleared and the safety switch is back on as soon as the page quits, before
    // another tick has run.
    EXPECT_EQ(panel->steer(), 0);
    EXPECT_EQ(panel->throttleInput(), 0);
    EXPECT_TRUE(panel->safety());
    EXPECT_TRUE(page.toasts.isEmpty()) << "no toast of its own";
    const auto before = link->sent.size();
    // No tick has run since quitting, so none of the five stops has gone out and shutdown has to
    // send one itself before it closes the link.
    panel->shutdown(QStringLiteral("page closed"));
    EXPECT_EQ(link->sent.size(), before + 1);
    EXPECT_TRUE(isStop(last()));
    EXPECT_TRUE(link->closed);
    ASSERT_EQ(closing.count(), 1);
    EXPECT_TRUE(closing.first().first().toBool());
    panel->shutdown(QStringLiteral("again"));
    EXPECT_EQ(link->sent.size(), before + 1) << "idempotent";
}

// A new connection begins again at tick 1 and so brakes again, even though the drive had already
// passed the brake phase.
TEST_F(RemoteControlPanelTest, EachConnectionRestartsTheTickCount)
{
    connectLink();
    state(ownState());
    drive(35);
    link->callbacks.lost();
    EXPECT_FALSE(clock->isActive());
    connectLink();
    tick();
    EXPECT_EQ(panel->tickNumber(), 1);
    EXPECT_EQ(last().brake(), 30);
}

// The expected number is the larger of the whole periods elapsed and the previous number plus one.
// At 3150 ms after tick 29 that is 31 rather than 30; at 89 ms after tick 0 no period is complete,
// and the result is still 1.
TEST(TickClockTest, TickNumbersCountMissedPeriods)
{
    using app::TickClock;
    const struct
    {
        std::chrono::nanoseconds elapsed;
        qint64 previous, expected;
    } cases[] = {
        {100ms, 0, 1},    {99'500us, 0, 1}, // a hair early still counts
        {89ms, 0, 1},                       // never below previous + 1
        {2900ms, 28, 29}, {3150ms, 29, 31}, // 200 ms late: tick 30 was skipped
        {3205ms, 31, 32}, {5000ms, 10, 50},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TickClock::tickNumber(c.elapsed, 100ms, c.previous), c.expected) << c.elapsed.count();
    EXPECT_EQ(TickClock::tickNumber(450ms, 150ms, 2), 3);
}

// Uses the real clock in place of the hand-fed one. The numbers must rise but need not be
// consecutive, because a loaded machine may miss periods.
TEST(TickClockTest, PreciseClockTicksInRealTime)
{
    auto clock = app::TickClock::create();
    QList<qint64> ticks;
    clock->start(20ms, [&](qint64 t) { ticks.append(t); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.size() >= 5; }, 2000));
    clock->stop();
    for (qsizetype i = 1; i < ticks.size(); ++i)
        EXPECT_GT(ticks[i], ticks[i - 1]);
    EXPECT_GE(ticks.first(), 1);
}

} // namespace
