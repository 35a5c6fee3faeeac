// The UI-thread watchdog: a block over the limit is recorded once, with the step that was current
// when it began, also while it is still going on; short blocks and a busy but turning event loop
// are not.
#include "support/ui_watchdog.h"

#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(UiWatchdog, RecordsEachBlockOverTheLimitWithItsStep)
{
    UiWatchdog watchdog(300ms);
    watchdog.setStep(QStringLiteral("short block"));
    QThread::msleep(150);
    QTest::qWait(120);
    watchdog.setStep(QStringLiteral("long block"));
    QThread::msleep(500);
    QTest::qWait(120);
    watchdog.setStep(QStringLiteral("turning"));
    for (int i = 0; i < 8; ++i) { // busy, but the beat gets through
        QThread::msleep(60);
        QTest::qWait(1);
    }
    const QList<UiWatchdog::Stall> stalls = watchdog.stalls();
    ASSERT_EQ(stalls.size(), 1) << watchdog.stallLines().join('\n').toStdString();
    EXPECT_EQ(stalls.at(0).step, QStringLiteral("long block"));
    // Over the limit; the time the thread only waited for a processor is left out of the 500 ms,
    // so a loaded machine may record a little less than the sleep.
    EXPECT_GT(stalls.at(0).ms, 300);
    EXPECT_LT(stalls.at(0).ms, 5000);
}

TEST(UiWatchdog, ABlockStillGoingOnCounts)
{
    UiWatchdog watchdog(200ms);
    QTest::qWait(60);
    watchdog.setStep(QStringLiteral("frozen page"));
    QThread::msleep(400); // no event loop turns before the look
    EXPECT_EQ(watchdog.stallLines().size(), 1);
    EXPECT_TRUE(watchdog.stallLines().value(0).endsWith(QStringLiteral("ms in frozen page")));
}

} // namespace
