// The Bluetooth control loop in virtual time on a recording link: request frames until the
// grant, drive frames, the exits and their texts, the idle dialog, quitting, and the safety rules
// (stop frames only once quitting began, one stop before every deliberate drop, exits that
// survive skipped ticks).
#include "panel_test_support.h"

#include "utils/control_util.h"

#include <QSignalSpy>
#include <QTest>

using app::BleRemoteControlPanelState;
using app::ControlUtil;
using paneltest::ManualTickClock;
using paneltest::RecordingBleLink;
using paneltest::SentFrame;
using Variant = BleRemoteControlPanelState::Variant;

namespace {

// Runs one panel without a radio or a real tick timer. Tests fire ticks by hand, move monotonicUs
// themselves, feed in vehicle frames with state(), and read the result from link->sent and from
// what the page hooks noted in page. Only the one-second leave runs in real time, so tests that
// need it use qWait.
class BlePanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ControlUtil::clearData();
        ControlUtil::setClockForTesting([this] { return monotonicUs; });
        make(Variant::Landscape);
    }
    void TearDown() override
    {
        // The clock function captures this fixture, and ControlUtil is shared by all tests, so it
        // must be replaced before the fixture goes away.
        ControlUtil::setClockForTesting({});
        ControlUtil::clearData();
    }

    // Builds a fresh panel with an empty record. Tests also call it midway to change the variant
    // or to start again from tick 0.
    void make(Variant variant, bool keyControl = false)
    {
        // The old panel goes first, while the link, clock and page it uses still exist. Only then
        // is the shared state of ControlUtil cleared.
        panel.reset();
        ControlUtil::clearData();
        link = std::make_shared<RecordingBleLink::Shared>();
        auto clockOwned = std::make_unique<ManualTickClock>();
        // The raw pointer is taken before ownership moves into the environment. It is good only
        // until the next make(), which sets it again.
        clock = clockOwned.get();
        BleRemoteControlPanelState::Environment environment;
        // The link object is handed over, but its record is shared, so tests can still read the
        // sent frames and call the callbacks.
        environment.link = std::make_unique<RecordingBleLink>(link);
        environment.tickClock = std::move(clockOwned);
        page.reset();
        environment.hooks.pageIsTop = [this] { return page.top; };
        environment.hooks.exit = [this] {
            // Counts the exit and takes the page off the top, so a later leave attempt finds it
            // gone. A count of 2 would mean that the page was left twice.
            ++page.exits;
            page.top = false;
        };
        environment.hooks.toast = [this](const QString &t) { page.toasts.append(t); };
        environment.hooks.record = [this](const QString &type, const QVariantMap &m) {
            page.records.append(type + QStringLiteral(":") + m.value(QStringLiteral("msg")).toString());
        };
        // Keeps the three callbacks so that a test can choose an answer later. The returned handle
        // refers to a live object, which lets closeDialog count only closes of a dialog that was
        // shown.
        environment.hooks.showIdleDialog = [this](std::function<void()> exit, std::function<void()> cont,
                                                  std::function<void()> end) {
            ++page.idleDialogs;
            page.idleExit = std::move(exit);
            page.idleContinue = std::move(cont);
            page.idleEnd = std::move(end);
            return app::BlePageHooks::DialogHandle(&dialogToken);
        };
        environment.hooks.closeDialog = [this](const app::BlePageHooks::DialogHandle &d) {
            if (d)
                ++page.closed;
        };
        panel = std::make_unique<BleRemoteControlPanelState>(
            variant, QStringLiteral("无人车01"), QStringLiteral("TV-0301"), keyControl, std::move(environment));
        panel->firstShow();
    }

    void servicesFound() { link->callbacks.onServicesDiscovered(); }
    // One tick is 150 ms, or 150,000 µs. Skipped periods pass without a callback: tick(3) moves
    // the time by 600,000 µs and the tick number by 4, but the loop runs once.
    bool tick(qint64 skipped = 0)
    {
        monotonicUs += 150'000 * (1 + skipped);
        return clock->fire(skipped);
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            tick();
    }
    /// A state frame from the vehicle, echoing the last command after `delayMs`.
    void state(quint8 mode, bool granted, qint64 delayMs = 20)
    {
        // The clock goes forward for the arrival and back again at the end. A frame thus shows the
        // wanted delay, 20,000 µs for the default 20 ms, without shifting the time of later ticks.
        monotonicUs += delayMs * 1000;
        // Byte 5 returns the sequence byte of the last command, which ties the frame to the moment
        // that command was sent. Byte 6 is the vehicle's own counter and wraps after 255.
        QList<quint8> frame{mode, quint8(granted ? 1 : 0), 0, 0, 0, link->lastSequenceByte, ++echo, 0};
        // The checksum goes in last, once the bytes before it are final.
        frame[7] = ControlUtil::checksum(frame.constData());
        // The frame is decoded into ControlUtil before the panel is told about it, so the callback
        // does not run on the previous state.
        ControlUtil::decodeState(frame);
        link->callbacks.onData(frame);
        monotonicUs -= delayMs * 1000;
    }
    /// Grant at the first tick, ticks run to `n`.
    void driveGranted(int n = 10)
    {
        // The tick counter starts at 0, so driveGranted(10) leaves the panel at tick 10. The first
        // tick still sends a request, its answer grants control, and drive frames follow from tick
        // 2.
        servicesFound();
        for (int i = 0; i < n; ++i) {
            tick();
            grantEcho();
        }
    }
    void grantEcho() { state(5, true); }

    struct Page
    {
        bool top = true;
        int exits = 0;
        QStringList toasts, records;
        int idleDialogs = 0, closed = 0;
        std::function<void()> idleExit, idleContinue, idleEnd;
        // Assigns in place, so the hooks, which reach page through the fixture, keep working.
        void reset() { *this = Page(); }
    };

    QObject dialogToken;

    qint64 monotonicUs = 1'000'000;
    quint8 echo = 0;
    std::shared_ptr<RecordingBleLink::Shared> link;
    ManualTickClock *clock = nullptr;
    Page page;
    // Declared last and so destroyed first, while the page record and the dialog token that its
    // hooks use still exist.
    std::unique_ptr<BleRemoteControlPanelState> panel;
};

TEST_F(BlePanelTest, RequestsUntilTheGrantThenDrives)
{
    EXPECT_EQ(link->bleName, QStringLiteral("TV-0301"));
    EXPECT_FALSE(clock->isActive()) << "nothing before the services are known";
    servicesFound();
    EXPECT_EQ(clock->period_, std::chrono::milliseconds(150));
    ticks(3);
    ASSERT_EQ(link->sent.size(), 3);
    for (const SentFrame &f : link->sent) {
        EXPECT_TRUE(f.request);
        EXPECT_FALSE(f.safety);
        EXPECT_EQ(f.brake, 30);
        EXPECT_EQ(f.throttle, 0);
    }
    // The spy must exist before the grant, or the first signal would be missed.
    QSignalSpy obtained(panel.get(), &BleRemoteControlPanelState::controlObtainedChanged);
    grantEcho();
    EXPECT_EQ(obtained.count(), 1);
    EXPECT_EQ(panel->stateMode(), QStringLiteral("蓝牙遥控"));
    EXPECT_EQ(page.records, QStringList{QStringLiteral("ble_state:获得控制权")});
    grantEcho();
    EXPECT_EQ(obtained.count(), 1) << "once";
    EXPECT_TRUE(page.toasts.isEmpty()) << "mode 5 with the grant is kept";
    panel->setThrottleInput(1);
    panel->setSteer(0.5);
    // The grant sends no frame by itself; the change from request to drive frame shows at the next
    // tick.
    tick();
    EXPECT_FALSE(link->sent.last().request);
    EXPECT_TRUE(link->sent.last().safety);
    // Full throttle at the starting speed gives 10. Half steering to the right gives 0.5 × -100 =
    // -50 further down.
    EXPECT_EQ(link->sent.last().throttle, 10);
    EXPECT_EQ(link->sent.last().brake, 0);
    EXPECT_EQ(link->sent.last().steer, -50) << "right is negative on the wire";
}

TEST_F(BlePanelTest, DriveFrameTable)
{
    // Steering is multiplied by -100 and throttle by the limit of the chosen speed, both cut
    // toward zero: -0.999 gives 99, and 0.999 × 10 gives 9. byte1 is the throttle as one two's
    // complement byte, so -3 becomes 256 - 3 = 0xFD. The brake of 30 depends on the input being
    // exactly 0, not on the result: 0.05 is cut to 0 and still does not brake.
    const struct
    {
        Variant variant;
        bool speedMode;
        int speedIndex;
        qreal steer, throttle;
        int steerOut, throttleOut, brake;
        quint8 byte1;
    } cases[] = {
        {Variant::Landscape, false, 1, 0.7, 0, -70, 0, 30, 0x00},   // steering with throttle exactly 0 brakes
        {Variant::Portrait, false, 1, 0, 0.05, 0, 0, 0, 0x00},      // 0.05 × 9 → 0, no brake
        {Variant::Landscape, true, 1, 0, -1, 0, -30, 0, 0xE2},      // -1 × 30 → 0xE2
        {Variant::Landscape, false, 1, -0.999, 0.999, 99, 9, 0, 9}, // truncation toward zero
        {Variant::Portrait, false, 3, 0, 1, 0, 21, 0, 21},          // 7 × 3
        {Variant::Portrait, false, 0, 0, -1, 0, -3, 0, 0xFD},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "steer " << c.steer << " throttle " << c.throttle);
        // A new panel per row, so the speed and inputs of one row cannot leak into the next.
        make(c.variant);
        // Two ticks use up the request frame, so the tick below sends a drive frame.
        driveGranted(2);
        panel->setSpeedMode(c.speedMode);
        panel->setSpeedIndex(c.speedIndex);
        panel->setSteer(c.steer);
        panel->setThrottleInput(c.throttle);
        tick();
        const SentFrame &f = link->sent.last();
        EXPECT_EQ(f.steer, c.steerOut);
        EXPECT_EQ(f.throttle, c.throttleOut);
        EXPECT_EQ(f.brake, c.brake);
        EXPECT_EQ(f.byte1, c.byte1);
    }
}

TEST_F(BlePanelTest, NoGrantEndsAtTheFirstTickFromSeventyEvenWhenSkipped)
{
    servicesFound();
    ticks(68);
    EXPECT_TRUE(page.toasts.isEmpty());
    // The limit must be a "from 70 on" test: after 68 the number jumps to 72, and a comparison
    // with exactly 70 would leave the request running.
    tick(3); // 69 → 72: tick 70 skipped
    EXPECT_EQ(page.toasts, QStringList{QStringLiteral("接管失败,当前车辆状态UNKNOWN")});
    EXPECT_EQ(page.records, QStringList{QStringLiteral("ble_toast:接管失败,当前车辆状态UNKNOWN")});
    // The tick that gave up counts as the first quitting tick, so four more make five.
    EXPECT_TRUE(panel->isQuit());
    ticks(4); // the fifth quitting tick leaves
    EXPECT_EQ(page.exits, 1);
    EXPECT_EQ(link->disconnects, 1);
    // The frame count noted at the disconnect equals the final count, so nothing was sent after
    // the link was dropped.
    EXPECT_EQ(link->sentAtDisconnect, link->sent.size());
}

TEST_F(BlePanelTest, OnSiteTakeOverOnlyAfterTickFiftyAndOtherHolder)
{
    driveGranted(10);
    state(4, true);
    EXPECT_FALSE(panel->isQuit()) << "mode 4 before tick 50 is kept";
    // 10 + 41 = 51, the first tick past the limit. The same frame that was ignored at tick 10 now
    // ends the drive.
    for (int i = 0; i < 41; ++i) {
        tick();
        grantEcho();
    }
    state(4, true);
    EXPECT_EQ(page.toasts.last(), QStringLiteral("现场遥控器接管"));
    EXPECT_TRUE(panel->isQuit());

    make(Variant::Portrait);
    driveGranted(3);
    // The mode stays 5 but the grant flag is gone, which after an earlier grant means that
    // somebody else holds the vehicle.
    state(5, false);
    EXPECT_EQ(page.toasts.last(), QStringLiteral("车辆已被他人接管"));
}

TEST_F(BlePanelTest, UnknownModesKeepTheFirstCurrentState)
{
    // currentState follows the mode only when its text changes. Mode 9 reads UNKNOWN like the
    // start, so -1 stays. Mode 1 has another text, so the next 9 is a change and is stored. Mode
    // 12 is UNKNOWN again, so 9 stays.
    servicesFound();
    tick();
    state(9, false);
    EXPECT_EQ(panel->stateMode(), QStringLiteral("UNKNOWN"));
    EXPECT_EQ(panel->currentState(), -1) << "the text did not change";
    state(1, false);
    state(9, false);
    EXPECT_EQ(panel->currentState(), 9);
    state(12, false);
    EXPECT_EQ(panel->currentState(), 9);
}

TEST_F(BlePanelTest, QuittingSendsOnlyStopFramesAndLeavesAtTheFifthTick)
{
    driveGranted(5);
    panel->setThrottleInput(1);
    panel->setSteer(-1);
    tick();
    // Proves that the vehicle was really being driven, so the zeros checked later come from
    // quitting.
    ASSERT_GT(link->sent.last().throttle, 0);
    // Frames from this index on belong to the exit.
    const auto before = link->sent.size();
    panel->quit();
    EXPECT_EQ(page.toasts, QStringList{QStringLiteral("退出中...")});
    for (int i = 0; i < 4; ++i) {
        panel->setThrottleInput(1); // a held button keeps pushing
        panel->setSteer(-1);
        tick();
        grantEcho();
    }
    // Four quitting ticks are not enough. They take almost no real time, so the one-second leave
    // has not run yet either.
    EXPECT_EQ(page.exits, 0);
    tick();
    EXPECT_EQ(page.exits, 1) << "at the fifth tick, before the 1 s leave";
    EXPECT_EQ(link->disconnects, 1);
    for (qsizetype i = before; i < link->sent.size(); ++i) {
        EXPECT_EQ(link->sent[i].throttle, 0) << i;
        EXPECT_EQ(link->sent[i].brake, 30) << i;
        EXPECT_EQ(link->sent[i].steer, 0) << i;
    }
    // The 1 s leave finds the page gone.
    QTest::qWait(1200);
    EXPECT_EQ(page.exits, 1);
}

TEST_F(BlePanelTest, QuitBeforeTheTimerRunsLeavesAfterOneSecond)
{
    // The services were not reported, so no ticks run and the fifth quitting tick cannot come. The
    // real-time leave is the only way out, hence the qWait.
    panel->quit();
    EXPECT_EQ(page.exits, 0);
    QTest::qWait(1200);
    EXPECT_EQ(page.exits, 1);
    // The link is still dropped, though no frame goes out before it.
    EXPECT_EQ(link->disconnects, 1);
    EXPECT_TRUE(link->sent.isEmpty()) << "no control was held: nothing to stop";
}

TEST_F(BlePanelTest, DelayAboveFiveHundredLeavesAtOnceWithStopsOnly)
{
    driveGranted(5);
    panel->setThrottleInput(1);
    tick();
    const auto before = link->sent.size();
    page.top = false; // the exit must wait: the loop keeps going meanwhile
    // 600 ms is over the limit of 500. The frame still carries the grant, so only its delay can
    // end the drive.
    state(5, true, 600);
    EXPECT_EQ(page.records.last(), QStringLiteral("ble_timeout:超时或者蓝牙断开获得控制权"));
    EXPECT_EQ(page.toasts.last(), QStringLiteral("您的蓝牙延迟过大,请保持与车辆3M以内距离重新遥控"));
    EXPECT_TRUE(panel->isQuit());
    panel->setThrottleInput(1);
    tick();
    state(5, true, 700); // a later late frame repeats the record and toast
    // One toast for the 600 ms frame and one for the 700 ms frame: quitting does not silence the
    // second.
    EXPECT_EQ(page.toasts.count(QStringLiteral("您的蓝牙延迟过大,请保持与车辆3M以内距离重新遥控")), 2);
    for (qsizetype i = before; i < link->sent.size(); ++i)
        EXPECT_EQ(link->sent[i].throttle, 0);
    // With the page back on top, the very next tick leaves, without counting five quitting ticks
    // first.
    page.top = true;
    tick();
    EXPECT_EQ(page.exits, 1);
    EXPECT_EQ(link->sent.last().brake, 30) << "the stop before the drop";
    EXPECT_EQ(link->sentAtDisconnect, link->sent.size());
}

TEST_F(BlePanelTest, IdleDialogOnceAtTwoHundredResetByContinueOrInput)
{
    driveGranted(1); // the first tick still asked for control: no idle tick yet
    // The request tick is not counted, so 199 more ticks stop one short of the limit of 200.
    ticks(199);
    EXPECT_EQ(panel->idleTicks(), 199);
    EXPECT_EQ(page.idleDialogs, 0);
    tick();
    EXPECT_EQ(page.idleDialogs, 1);
    // The count is past 200 now, and the dialog must not open a second time.
    tick();
    EXPECT_EQ(page.idleDialogs, 1);
    // Continue clears the count and closes the dialog, so a full 200 idle ticks are needed again.
    page.idleContinue();
    EXPECT_EQ(panel->idleTicks(), 0);
    EXPECT_EQ(page.closed, 1);
    ticks(150);
    // Steering alone counts as activity. The count is cleared at the next tick, not when the input
    // is set.
    panel->setSteer(0.2);
    tick();
    EXPECT_EQ(panel->idleTicks(), 0);
    panel->setSteer(0);
    ticks(199);
    EXPECT_EQ(page.idleDialogs, 1);
    // The tick number moves by 4 here but the idle count by 1, from 199 to 200, so a stall cannot
    // bring the dialog forward by more than one tick.
    tick(3); // skipped periods do not skip the count of ticks
    EXPECT_EQ(page.idleDialogs, 2);
    page.idleEnd();
    EXPECT_EQ(page.toasts.last(), QStringLiteral("长时间无操作自动退出..."));
    EXPECT_EQ(page.closed, 2);
}

TEST_F(BlePanelTest, LinkLostEndsTheDriveWithoutFrames)
{
    driveGranted(5);
    // The link is marked dead before the callback, so the panel finds it gone if it tries to send
    // or disconnect.
    link->connected = false;
    link->callbacks.onDisconnect();
    EXPECT_EQ(page.toasts, QStringList{QStringLiteral("蓝牙已断开")});
    EXPECT_FALSE(clock->isActive());
    // The ticks have stopped, so the exit can only come from the real one-second leave.
    QTest::qWait(1200);
    EXPECT_EQ(page.exits, 1);
    EXPECT_EQ(link->disconnects, 0) << "the link is already gone; nothing is sent to it";
}

TEST_F(BlePanelTest, ServicesWithoutALinkEndTheDrive)
{
    // The services are reported although the link is already gone, so the drive ends before the
    // first tick.
    link->connected = false;
    servicesFound();
    EXPECT_EQ(page.toasts, QStringList{QStringLiteral("蓝牙不稳定,请靠近车辆")});
    EXPECT_FALSE(clock->isActive());
}

TEST_F(BlePanelTest, JoystickMapping)
{
    // Steering is x unchanged. Throttle is y, except where y is small next to x: then it is half
    // of |x| with the sign of y, and y = 0 counts as forward. So (0.6, 0.1) gives 0.3 and (0.6,
    // -0.1) gives -0.3, while (0.2, 0.8) keeps 0.8. The centre gives 0 for both.
    const struct
    {
        qreal x, y, steer, throttle;
    } cases[] = {
        {1, 0, 1, 0.5},         {-1, 0, -1, 0.5},         {0.2, 0.8, 0.2, 0.8}, {0.6, 0.1, 0.6, 0.3},
        {0.6, -0.1, 0.6, -0.3}, {-0.4, -0.9, -0.4, -0.9}, {0, 0, 0, 0},
    };
    make(Variant::Portrait);
    // One panel serves all rows, because each call sets both values anew.
    for (const auto &c : cases) {
        panel->setJoystick(c.x, c.y);
        EXPECT_DOUBLE_EQ(panel->steer(), c.steer) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(panel->throttleInput(), c.throttle) << c.x << "," << c.y;
    }
}

} // namespace
