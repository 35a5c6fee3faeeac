#pragma once

#include "toolkit/lifecycle.h"

#include <QObject>

#include <functional>
#include <memory>

namespace app {

class TimerUtil;

/// The app clock: the current time in epoch milliseconds, refreshed every millisecond while the
/// app is in the foreground and frozen in the background. Every countdown on screen follows it.
/// Listeners of mCurrentMillis are told only when the value changes (up to 1000 times a second);
/// labels that show whole seconds listen to currentSecondsChanged instead, which fires at most
/// once a second.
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

    [[nodiscard]] qint64 mCurrentMillis() const { return m_currentMillis; }
    /// floor(mCurrentMillis / 1000).
    [[nodiscard]] qint64 currentSeconds() const { return m_currentMillis / 1000; }
    /// True while a periodic timer drives the clock.
    [[nodiscard]] bool isRunning() const;
    /// How many timers were ever started (never more than one runs at a time).
    [[nodiscard]] int timersStarted() const { return m_timersStarted; }

    void setMicrosClock(MicrosClock clock) { m_clock = std::move(clock); }
    void didChangeAppLifecycleState(toolkit::AppLifecycleState state) override;

Q_SIGNALS:
    void mCurrentMillisChanged(qint64 millis);
    void currentSecondsChanged(qint64 seconds);

private:
    void runTimer();
    void setCurrentMillis(qint64 millis);

    qint64 m_currentMillis = 0;
    std::unique_ptr<TimerUtil> m_timerUtil;
    MicrosClock m_clock;
    int m_timersStarted = 0;
};

} // namespace app
