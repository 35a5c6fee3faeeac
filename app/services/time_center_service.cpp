#include "services/time_center_service.h"

#include "utils/timer_util.h"

#include <QLoggingCategory>

#include <chrono>

Q_LOGGING_CATEGORY(TimeCenterLog, "app.clock")

namespace app {

namespace {
qint64 systemMicros()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}
} // namespace

TimeCenterService::TimeCenterService(QObject *parent) : QObject(parent), m_clock(systemMicros) {}

TimeCenterService::~TimeCenterService()
{
    toolkit::Lifecycle::instance().removeObserver(this);
}

void TimeCenterService::init(const std::function<void()> &done)
{
    runTimer();
    toolkit::Lifecycle::instance().addObserver(this);
    if (done)
        done();
}

bool TimeCenterService::isRunning() const
{
    return m_timerUtil && m_timerUtil->isActive();
}

void TimeCenterService::runTimer()
{
    if (m_timerUtil)
        m_timerUtil->cancel(); // never two timers driving the clock
    // The tick count is ignored: the value always comes from the system clock, so a timer that
    // falls behind never makes the clock fall behind.
    m_timerUtil = std::make_unique<TimerUtil>([this](qint64) { setCurrentMillis(m_clock() / 1000); });
    ++m_timersStarted;
    m_timerUtil->startTimer();
}

void TimeCenterService::didChangeAppLifecycleState(toolkit::AppLifecycleState state)
{
    switch (state) {
    case toolkit::AppLifecycleState::Paused:
        qCInfo(TimeCenterLog) << "-------paused---------";
        if (m_timerUtil)
            m_timerUtil->cancel();
        break;
    case toolkit::AppLifecycleState::Resumed:
        qCInfo(TimeCenterLog) << "-------resumed---------";
        if (!isRunning())
            runTimer();
        break;
    default:
        break;
    }
}

void TimeCenterService::setCurrentMillis(qint64 millis)
{
    if (millis == m_currentMillis)
        return;
    const bool newSecond = millis / 1000 != m_currentMillis / 1000;
    m_currentMillis = millis;
    Q_EMIT mCurrentMillisChanged(millis);
    if (newSecond)
        Q_EMIT currentSecondsChanged(millis / 1000);
}

} // namespace app
