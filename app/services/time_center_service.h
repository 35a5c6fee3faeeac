#pragma once

#include "toolkit/lifecycle.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace app {

/// The app clock: the current time in epoch milliseconds while the app is in the foreground,
/// frozen in the background. Every countdown on screen follows it.
///
/// mCurrentMillis is current whenever it is read while the clock runs; paused, it keeps its last
/// value. The clock wakes only as often as its listeners need: while something is connected to
/// mCurrentMillisChanged its one timer ticks every millisecond (listeners are told only when the
/// value changes); while only currentSecondsChanged has listeners the same timer wakes once at
/// each whole second; with no listener at all it does not wake. Labels that show whole seconds
/// listen to currentSecondsChanged.
class TimeCenterService : public QObject, public toolkit::LifecycleObserver
{
    Q_OBJECT
    Q_PROPERTY(qint64 mCurrentMillis READ mCurrentMillis NOTIFY mCurrentMillisChanged)
    Q_PROPERTY(qint64 currentSeconds READ currentSeconds NOTIFY currentSecondsChanged)
public:
    /// Reads the system clock in microseconds since the epoch; replaceable for tests.
    using MicrosClock = std::function<qint64()>;

    explicit TimeCenterService(QObject *parent = nullptr);
    ~TimeCenterService() override;

    /// Starts the clock and starts following the app's lifecycle. `done` runs at once, with the
    /// value already set.
    void init(const std::function<void()> &done = {});

    [[nodiscard]] qint64 mCurrentMillis() const;
    /// floor(mCurrentMillis / 1000).
    [[nodiscard]] qint64 currentSeconds() const { return mCurrentMillis() / 1000; }
    /// True while the timer drives the clock.
    [[nodiscard]] bool isRunning() const { return m_running; }
    /// True while the timer ticks every millisecond (something listens to mCurrentMillisChanged);
    /// false while it wakes once a second or not at all.
    [[nodiscard]] bool ticksEveryMillisecond() const { return m_running && m_millisecondTicks; }
    /// True while the timer is armed: the clock runs and something listens to one of its signals.
    [[nodiscard]] bool wakesUp() const { return m_timer.isActive(); }
    /// How many times the clock was started (never more than one timer runs at a time).
    [[nodiscard]] int timersStarted() const { return m_timersStarted; }

    void setMicrosClock(MicrosClock clock) { m_clock = std::move(clock); }
    void didChangeAppLifecycleState(toolkit::AppLifecycleState state) override;

Q_SIGNALS:
    void mCurrentMillisChanged(qint64 millis);
    void currentSecondsChanged(qint64 seconds);

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    void runTimer();
    void stopTimer();
    void onTick();
    /// Picks the tick for who listens now and (re)arms the timer.
    void schedule();
    [[nodiscard]] bool millisecondsWanted() const;
    [[nodiscard]] bool secondsWanted() const;
    [[nodiscard]] qint64 readClock() const { return m_clock() / 1000; }
    void setCurrentMillis(qint64 millis);

    qint64 m_currentMillis = 0;
    QTimer m_timer;
    MicrosClock m_clock;
    bool m_running = false;
    bool m_millisecondTicks = false;
    int m_timersStarted = 0;
};

} // namespace app
