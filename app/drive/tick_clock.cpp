/*
 * Turns timer timeouts into tick numbers taken from elapsed monotonic time, so lateness does not
 * add up over a long run. start() resets the count and both timers; each timeout then feeds the
 * elapsed time, the period and the last tick to tickNumber() before the callback runs.
 */
#include "drive/tick_clock.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace app {

namespace {

class PreciseTickClock final : public TickClock
{
public:
    PreciseTickClock()
    {
        // The default coarse timer may slip by 5 % of the period.
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_tick = tickNumber(std::chrono::nanoseconds(m_elapsed.nsecsElapsed()), m_period, m_tick);
            // A copy: the callback may stop or restart this clock.
            const OnTick onTick = m_onTick;
            if (onTick)
                onTick(m_tick);
        });
    }

    void start(std::chrono::milliseconds period, OnTick onTick) override
    {
        m_period = period;
        m_onTick = std::move(onTick);
        m_tick = 0;
        // Restarted before the timer, so the measured time covers the whole first period.
        m_elapsed.start();
        m_timer.start(period);
    }

    void stop() override { m_timer.stop(); }

    [[nodiscard]] bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    QElapsedTimer m_elapsed;
    std::chrono::milliseconds m_period{100};
    OnTick m_onTick;
    qint64 m_tick = 0;
};

} // namespace

std::unique_ptr<TickClock> TickClock::create()
{
    return std::make_unique<PreciseTickClock>();
}

qint64 TickClock::tickNumber(std::chrono::nanoseconds elapsed, std::chrono::milliseconds period, qint64 previous)
{
    const auto periodNs = std::chrono::nanoseconds(period).count();
    // Without a positive period the division below is impossible, so callbacks are simply counted.
    if (periodNs <= 0)
        return previous + 1;
    // With a 100 ms period, 295 ms gives (295 + 10) / 100 = 3, while 289 ms still gives 2.
    const qint64 whole = (elapsed.count() + periodNs / 10) / periodNs;
    return std::max(previous + 1, whole);
}

} // namespace app
