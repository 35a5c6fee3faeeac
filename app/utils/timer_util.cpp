/*
 * Counts ticks for a callback: startTimer() delivers tick 0 before it returns, then the timer
 * delivers 1, 2, 3 and so on until cancel(). Starting again counts from 0.
 */
#include "utils/timer_util.h"

namespace app {

TimerUtil::TimerUtil(std::function<void(qint64)> onTick, std::chrono::milliseconds period, QObject *parent)
    : QObject(parent)
    , m_onTick(std::move(onTick))
{
    m_timer.setInterval(period);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_onTick(++m_tick); });
}

void TimerUtil::startTimer()
{
    if (m_active)
        return;
    m_active = true;
    m_tick = 0;
    m_onTick(0);
    m_timer.start();
}

void TimerUtil::cancel()
{
    m_timer.stop();
    m_active = false;
}

} // namespace app
