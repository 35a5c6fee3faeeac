#include "services/time_center_service.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using app::TimeCenterService;
using toolkit::AppLifecycleState;
using toolkit::Lifecycle;

namespace {
struct ClockTest : ::testing::Test
{
    qint64 micros = 1'700'000'000'123'999;
    TimeCenterService service;
    void SetUp() override
    {
        Lifecycle::instance().setState(AppLifecycleState::Resumed);
        service.setMicrosClock([this] { return micros; });
        service.init();
    }
};
} // namespace

TEST_F(ClockTest, HoldsTruncatedEpochMillisRightAfterInit)
{
    EXPECT_EQ(service.mCurrentMillis(), 1'700'000'000'123);
    EXPECT_TRUE(service.isRunning());
}

TEST_F(ClockTest, NotifiesOnlyOnChangeAndSecondsOncePerSecond)
{
    QSignalSpy millis(&service, &TimeCenterService::mCurrentMillisChanged);
    QSignalSpy seconds(&service, &TimeCenterService::currentSecondsChanged);
    micros = 1'700'000'000'123'000; // the same millisecond as before
    QTest::qWait(20);               // many ticks, same time: no notification
    EXPECT_EQ(millis.count(), 0);
    micros += 500; // still the same millisecond
    QTest::qWait(5);
    EXPECT_EQ(millis.count(), 0);
    micros += 1'000;
    EXPECT_TRUE(QTest::qWaitFor([&] { return millis.count() == 1; }, 1000));
    EXPECT_EQ(seconds.count(), 0);
    micros += 900'000; // crosses into the next second
    EXPECT_TRUE(QTest::qWaitFor([&] { return seconds.count() == 1; }, 1000));
    EXPECT_EQ(service.currentSeconds(), 1'700'000'001);
}

TEST_F(ClockTest, PausedFreezesAndResumedJumpsToRealTime)
{
    Lifecycle::instance().setState(AppLifecycleState::Paused);
    EXPECT_FALSE(service.isRunning());
    const qint64 frozen = service.mCurrentMillis();
    micros += 10'000'000; // ten seconds in the background
    QTest::qWait(20);
    EXPECT_EQ(service.mCurrentMillis(), frozen);
    Lifecycle::instance().setState(AppLifecycleState::Resumed);
    EXPECT_EQ(service.mCurrentMillis(), frozen + 10'000);
    EXPECT_TRUE(service.isRunning());
}

TEST_F(ClockTest, InactiveAndResumedRepeatedlyKeepsOneTimer)
{
    const int started = service.timersStarted();
    for (int i = 0; i < 5; ++i) {
        Lifecycle::instance().setState(AppLifecycleState::Inactive);
        Lifecycle::instance().setState(AppLifecycleState::Resumed);
    }
    EXPECT_EQ(service.timersStarted(), started);
    EXPECT_TRUE(service.isRunning());
    Lifecycle::instance().setState(AppLifecycleState::Paused);
    Lifecycle::instance().setState(AppLifecycleState::Resumed);
    EXPECT_EQ(service.timersStarted(), started + 1);
}

TEST_F(ClockTest, TicksEveryMillisecondOnlyWhileSomethingListensToMilliseconds)
{
    EXPECT_FALSE(service.ticksEveryMillisecond()); // nothing connected: no millisecond ticks
    QObject listener;
    auto connection = QObject::connect(&service, &TimeCenterService::mCurrentMillisChanged, &listener, [](qint64) {});
    EXPECT_TRUE(service.ticksEveryMillisecond());
    QObject::disconnect(connection); // the next tick notices
    EXPECT_TRUE(QTest::qWaitFor([&] { return !service.ticksEveryMillisecond(); }, 1000));

    // A listener that goes away without disconnecting, and seconds listeners, count as nobody.
    auto secondsListener = std::make_unique<QObject>();
    QObject::connect(&service, &TimeCenterService::currentSecondsChanged, secondsListener.get(), [](qint64) {});
    {
        QObject shortLived;
        QObject::connect(&service, &TimeCenterService::mCurrentMillisChanged, &shortLived, [](qint64) {});
        EXPECT_TRUE(service.ticksEveryMillisecond());
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !service.ticksEveryMillisecond(); }, 1000));

    // Paused, no timer runs at all; resumed, the listeners decide again.
    Lifecycle::instance().setState(AppLifecycleState::Paused);
    EXPECT_FALSE(service.ticksEveryMillisecond());
    QObject::connect(&service, &TimeCenterService::mCurrentMillisChanged, &listener, [](qint64) {});
    EXPECT_FALSE(service.isRunning());
    Lifecycle::instance().setState(AppLifecycleState::Resumed);
    EXPECT_TRUE(service.ticksEveryMillisecond());
}

TEST_F(ClockTest, WakesOnlyWhileSomethingListens)
{
    // Nobody listens: the clock does not wake at all, and a read is still current.
    EXPECT_FALSE(service.wakesUp());
    micros = 1'700'000'003'250'000;
    EXPECT_EQ(service.currentSeconds(), 1'700'000'003);

    // A seconds listener arms it and hears the next whole second.
    auto listener = std::make_unique<QObject>();
    qint64 told = 0;
    QObject::connect(&service, &TimeCenterService::currentSecondsChanged, listener.get(), [&](qint64 s) { told = s; });
    EXPECT_TRUE(service.wakesUp());
    micros = 1'700'000'004'000'000;
    EXPECT_TRUE(QTest::qWaitFor([&] { return told == 1'700'000'004; }, 1500));

    // The listener gone, the next wake-up is the last.
    listener.reset();
    micros = 1'700'000'005'000'000;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !service.wakesUp(); }, 1500));
    EXPECT_TRUE(service.isRunning());

    // Paused and resumed with nobody listening: still no wake-up; a listener arms it again.
    Lifecycle::instance().setState(AppLifecycleState::Paused);
    Lifecycle::instance().setState(AppLifecycleState::Resumed);
    EXPECT_FALSE(service.wakesUp());
    QObject again;
    QObject::connect(&service, &TimeCenterService::currentSecondsChanged, &again, [](qint64) {});
    EXPECT_TRUE(service.wakesUp());
}

TEST_F(ClockTest, ReadsAreCurrentBetweenSecondsAndFrozenWhilePaused)
{
    QSignalSpy seconds(&service, &TimeCenterService::currentSecondsChanged);
    micros = 1'700'000'000'456'789; // no listener of milliseconds, no wake-up since
    EXPECT_EQ(service.mCurrentMillis(), 1'700'000'000'456);
    EXPECT_EQ(service.currentSeconds(), 1'700'000'000);

    micros = 1'700'000'001'000'000 - 500; // half a millisecond before the next second
    QTest::qWait(20);
    EXPECT_EQ(seconds.count(), 0);
    micros += 1'000; // the next whole second: announced by the per-second wake-up alone
    EXPECT_TRUE(QTest::qWaitFor([&] { return seconds.count() == 1; }, 1500));
    EXPECT_EQ(seconds.constLast().constFirst().toLongLong(), 1'700'000'001);

    Lifecycle::instance().setState(AppLifecycleState::Paused);
    const qint64 frozen = service.mCurrentMillis();
    EXPECT_EQ(frozen, micros / 1000);
    micros += 5'000'000;
    EXPECT_EQ(service.mCurrentMillis(), frozen);
    EXPECT_EQ(service.currentSeconds(), frozen / 1000);
    Lifecycle::instance().setState(AppLifecycleState::Resumed);
    EXPECT_EQ(service.mCurrentMillis(), frozen + 5'000);
}
