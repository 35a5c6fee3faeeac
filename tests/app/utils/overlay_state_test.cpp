/*
 * Checks when toasts and the loading overlay appear, are replaced and go away, first on local
 * OverlayState objects and then through CommonUtil's static calls, which drive the one shared
 * instance. A toast call sets text, gravity and visibility at once and starts a timer whose end
 * hides the toast; loading is a plain on or off state without a count. Signal spies show that a
 * redundant call sends no signal. The timers need a running event loop, so the tests wait with
 * QTest::qWait instead of sleeping.
 */
#include "utils/common_util.h"
#include "utils/overlay_state.h"

#include "../widgets/wait_until.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using app::CommonUtil;
using app::OverlayState;
using Gravity = app::OverlayState::ToastGravity;

TEST(OverlayStateTest, ToastShowsForOneSecondThenHides)
{
    OverlayState state;
    EXPECT_EQ(state.toastTimer().interval(), 1000);
    EXPECT_TRUE(state.toastTimer().isSingleShot());

    QSignalSpy visible(&state, &OverlayState::toastVisibleChanged);
    state.showToast(QStringLiteral("保存成功"));
    EXPECT_TRUE(state.toastVisible());
    EXPECT_EQ(state.toastText(), QStringLiteral("保存成功"));
    EXPECT_EQ(state.toastGravity(), Gravity::Center);
    EXPECT_TRUE(state.toastTimer().isActive());

    ASSERT_TRUE(waitUntil([&] { return !state.toastVisible(); }));
    // One change for showing and one for hiding by the timer.
    EXPECT_EQ(visible.count(), 2);
}

TEST(OverlayStateTest, LaterToastReplacesTheEarlierAndRestartsItsTime)
{
    OverlayState state;
    state.showToast(QStringLiteral("first"), Gravity::Top);
    // Half of the 1000 ms passes here, so without a restart about 500 ms would remain. The bound
    // of 750 lies midway between that and a full second, which leaves room for a slow machine.
    QTest::qWait(500);
    ASSERT_TRUE(state.toastVisible());
    state.showToast(QStringLiteral("second"), Gravity::Bottom);
    EXPECT_TRUE(state.toastVisible());
    EXPECT_EQ(state.toastText(), QStringLiteral("second"));
    EXPECT_EQ(state.toastGravity(), Gravity::Bottom);
    // The first toast had about 500 ms left; the second one gets its full second.
    EXPECT_GT(state.toastTimer().remainingTime(), 750);

    // The same text again still restarts the time.
    QTest::qWait(500);
    state.showToast(QStringLiteral("second"), Gravity::Bottom);
    EXPECT_GT(state.toastTimer().remainingTime(), 750);
}

TEST(OverlayStateTest, EmptyToastIsIgnored)
{
    OverlayState state;
    QSignalSpy changed(&state, &OverlayState::toastChanged);
    QSignalSpy visible(&state, &OverlayState::toastVisibleChanged);
    // A null string and an empty one that is not null differ in Qt, so both are tried.
    state.showToast(QString());
    state.showToast(QStringLiteral(""));
    EXPECT_FALSE(state.toastVisible());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(visible.count(), 0);

    // Nor does an empty one cut short or replace the toast on screen.
    state.showToast(QStringLiteral("kept"));
    QTest::qWait(500);
    state.showToast(QString(), Gravity::Top);
    EXPECT_EQ(state.toastText(), QStringLiteral("kept"));
    EXPECT_EQ(state.toastGravity(), Gravity::Center);
    // The upper bound proves that the empty call did not restart the timer: some 500 of its 1000
    // ms are gone.
    EXPECT_LE(state.toastTimer().remainingTime(), 750);
}

TEST(OverlayStateTest, LoadingShownTwiceIsHiddenByOneDismiss)
{
    OverlayState state;
    QSignalSpy changed(&state, &OverlayState::loadingVisibleChanged);
    state.showLoading();
    state.showLoading();
    EXPECT_TRUE(state.loadingVisible());
    // The second call finds the overlay already visible and sends no signal.
    EXPECT_EQ(changed.count(), 1);

    state.dismissLoading();
    EXPECT_FALSE(state.loadingVisible());
    EXPECT_EQ(changed.count(), 2);

    // A dismiss with nothing showing changes nothing.
    state.dismissLoading();
    EXPECT_EQ(changed.count(), 2);
}

TEST(CommonUtilOverlayTest, StaticCallsDriveTheProcessWideState)
{
    OverlayState &state = OverlayState::instance();
    CommonUtil::showLoading();
    CommonUtil::showLoading();
    EXPECT_TRUE(CommonUtil::isLoadingShowing());
    EXPECT_TRUE(state.loadingVisible());
    CommonUtil::dismissLoading();
    EXPECT_FALSE(CommonUtil::isLoadingShowing());

    CommonUtil::showToast(QStringLiteral("网络异常"), CommonUtil::ToastGravity::Bottom);
    EXPECT_TRUE(state.toastVisible());
    EXPECT_EQ(state.toastText(), QStringLiteral("网络异常"));
    EXPECT_EQ(state.toastGravity(), Gravity::Bottom);
    CommonUtil::showToast(QString());
    EXPECT_EQ(state.toastText(), QStringLiteral("网络异常"));
    // The shared state outlives this test, so the toast must be gone before it returns, or a later
    // test in the same process would start with it on screen.
    ASSERT_TRUE(waitUntil([&] { return !state.toastVisible(); }));
}
