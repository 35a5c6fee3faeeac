// The command beat of both loops while the app opens its own dialogs over a drive, against the
// mosquitto broker and the simulated vehicle (the drive harness): the safety warning (a tap on
// "安全\n保护" off) and the idle dialog (30 s without input). The vehicle stops itself after
// 500 ms without a command, so while a dialog opens no interval between two commands reaching it
// may exceed 300 ms. Each drive opens both dialogs, answers them ("再想想", "继续遥控"), quits, and
// keeps the harness's safety invariants.
#include "support/drive_harness.h"

#include "pagekit/navigator.h"
#include "widgets/confirm_dialog.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

using drivetest::DriveHarness;

namespace {

/// The longest interval between two commands allowed while a dialog opens.
constexpr qint64 kLongestGapMs = 300;
/// A dialog has been built and has faded in well within this time after it was asked for.
constexpr int kOpeningMs = 1500;
/// The idle dialog comes 30 s after the last input; the wait allows for a slow start.
constexpr int kIdleWaitMs = 45000;

app::ConfirmDialogView *topDialog()
{
    pagekit::Route *top = pagekit::Navigator::instance().topRoute();
    return top ? qobject_cast<app::ConfirmDialogView *>(top->view()) : nullptr;
}

class DriveBeatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString error = harness.start();
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    /// Taps the safety switch off, lets the warning open and fade in, and answers "再想想".
    void openSafetyWarning(const char *loop, const std::function<void()> &tapOff)
    {
        const qint64 from = DriveHarness::nowMs();
        tapOff();
        app::ConfirmDialogView *dialog = topDialog();
        ASSERT_NE(dialog, nullptr) << "the safety warning did not open";
        EXPECT_EQ(dialog->state()->confirmBtnTitle(), QStringLiteral("已知晓"));
        QTest::qWait(kOpeningMs);
        const qint64 gap = harness.longestCommandGap(from, DriveHarness::nowMs());
        std::printf("[beat] %s, safety warning: longest interval between commands %lld ms\n", loop,
                    static_cast<long long>(gap));
        EXPECT_GT(gap, 0) << "no commands while the warning opened";
        EXPECT_LE(gap, kLongestGapMs) << "while the safety warning opened";
        ASSERT_EQ(topDialog(), dialog);
        dialog->state()->cancelTapped(); // "再想想"
        EXPECT_EQ(topDialog(), nullptr);
    }

    /// Waits, without input, for the idle dialog; checks the beat while it opened and answers
    /// "继续遥控".
    void openIdleDialog(const char *loop)
    {
        ASSERT_TRUE(QTest::qWaitFor([] { return topDialog() != nullptr; }, kIdleWaitMs)) << "no idle dialog";
        const qint64 seen = DriveHarness::nowMs();
        app::ConfirmDialogView *dialog = topDialog();
        EXPECT_EQ(dialog->state()->confirmBtnTitle(), QStringLiteral("直接退出"));
        QTest::qWait(kOpeningMs);
        // It opened within the last poll before `seen`; a second covers its building.
        const qint64 gap = harness.longestCommandGap(seen - 1000, DriveHarness::nowMs());
        std::printf("[beat] %s, idle dialog: longest interval between commands %lld ms\n", loop,
                    static_cast<long long>(gap));
        EXPECT_GT(gap, 0) << "no commands while the idle dialog opened";
        EXPECT_LE(gap, kLongestGapMs) << "while the idle dialog opened";
        ASSERT_EQ(topDialog(), dialog);
        dialog->state()->cancelTapped(); // "继续遥控"
        EXPECT_EQ(topDialog(), nullptr);
    }

    void expectInvariants(bool ble)
    {
        const QStringList violations = ble ? harness.checkBleInvariants() : harness.checkInvariants();
        EXPECT_TRUE(violations.isEmpty()) << violations.join(QStringLiteral("\n")).toStdString();
    }

    DriveHarness harness;
};

TEST_F(DriveBeatTest, CellularDialogsOpenWithoutHoldingUpTheCommands)
{
    app::RemoteControlPanelState *panel = harness.openCellular();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(harness.waitGranted());
    // After tick 50, which turns safety on again.
    ASSERT_TRUE(harness.waitTick(55));
    openSafetyWarning("cellular", [&] { harness.controller()->requestSafety(false); });
    EXPECT_TRUE(panel->safety());
    openIdleDialog("cellular");
    ASSERT_FALSE(panel->isQuit());
    panel->quit();
    ASSERT_TRUE(harness.waitDriveOver());
    EXPECT_EQ(harness.cleanDisconnects(), 1);
    expectInvariants(false);
}

class BleDriveBeatTest : public DriveBeatTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(BleDriveBeatTest, BluetoothDialogsOpenWithoutHoldingUpTheFrames)
{
    const bool landscape = GetParam();
    const char *loop = landscape ? "Bluetooth, landscape" : "Bluetooth, portrait";
    app::BleRemoteControlPanelState *panel = harness.openBluetooth(landscape);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness.bleController()->controlObtained(); }, 20000));
    ASSERT_TRUE(harness.waitTick(panel->tickNumber() + 5));
    openSafetyWarning(loop, [&] { harness.bleController()->requestSafety(false); });
    EXPECT_TRUE(panel->safety());
    openIdleDialog(loop);
    ASSERT_FALSE(panel->isQuit());
    panel->quit();
    ASSERT_TRUE(harness.waitDriveOver());
    EXPECT_EQ(harness.bleStopsBeforeDrop(), 1);
    expectInvariants(true);
}

INSTANTIATE_TEST_SUITE_P(Pages, BleDriveBeatTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Landscape" : "Portrait"; });

} // namespace
