#include "services/time_center_service.h"

#include <QLoggingCategory>
#include <QMetaMethod>

#include <chrono>

Q_LOGGING_CATEGORY(TimeCenterLog, "app.clock")

namespace app {

namespace {
qint64 systemMicros()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

constexpr int kMillisecond = 1;
constexpr qint64 kSecond = 1000;
} // namespace

TimeCenterService::TimeCenterService(QObject *parent)
    : QObject(parent)
    , m_clock(systemMicros)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TimeCenterService::onTick);
}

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

qint64 TimeCenterService::mCurrentMillis() const
{
    return m_running ? readClock() : m_currentMillis;
}

void TimeCenterService::runTimer()
{
    stopTimer(); // never two timers driving the clock
    m_running = true;
    ++m_timersStarted;
    setCurrentMillis(readClock());
    schedule();
}

void TimeCenterService::stopTimer()
{
    m_timer.stop();
    m_running = false;
}

bool TimeCenterService::millisecondsWanted() const
{
    static const QMetaMethod millisChanged = QMetaMethod::fromSignal(&TimeCenterService::mCurrentMillisChanged);
    return isSignalConnected(millisChanged);
}

bool TimeCenterService::secondsWanted() const
{
    static const QMetaMethod secondsChanged = QMetaMethod::fromSignal(&TimeCenterService::currentSecondsChanged);
    return isSignalConnected(secondsChanged);
}

void TimeCenterService::schedule()
{
    if (!m_running)
        return;
    m_millisecondTicks = millisecondsWanted();
    if (!m_millisecondTicks && !secondsWanted()) {
        // Nobody to tell: no wake-up. Reads stay current, and a new listener arms the timer.
        m_timer.stop();
        return;
    }
    if (m_millisecondTicks) {
        m_timer.setSingleShot(false);
        if (!m_timer.isActive() || m_timer.interval() != kMillisecond)
            m_timer.start(kMillisecond);
        return;
    }
    // Wakes just after the next whole second of the clock (the value is read, never counted, so
    // a late wake-up only delays the signal).
    const qint64 now = readClock();
    const qint64 untilNextSecond = kSecond - (now % kSecond + kSecond) % kSecond;
    m_timer.setSingleShot(true);
    m_timer.start(int(untilNextSecond));
}

void TimeCenterService::onTick()
{
    // The value always comes from the system clock, so a timer that falls behind never makes the
    // clock fall behind.
    setCurrentMillis(readClock());
    if (!m_timer.isSingleShot() && millisecondsWanted())
        return; // still ticking every millisecond
    schedule();
}

// A disconnection needs no hook: the next tick sees who still listens and goes back to one
// wake-up a second, or to none (Qt calls disconnectNotify under its own connection lock).
void TimeCenterService::connectNotify(const QMetaMethod &signal)
{
    if (!m_running)
        return;
    if (signal == QMetaMethod::fromSignal(&TimeCenterService::mCurrentMillisChanged) && !m_millisecondTicks)
        schedule();
    else if (signal == QMetaMethod::fromSignal(&TimeCenterService::currentSecondsChanged) && !m_timer.isActive())
        schedule();
}

void TimeCenterService::didChangeAppLifecycleState(toolkit::AppLifecycleState state)
{
    switch (state) {
    case toolkit::AppLifecycleState::Paused:
        qCInfo(TimeCenterLog) << "-------paused---------";
        if (m_running) {
            setCurrentMillis(readClock()); // the value it keeps in the background
            stopTimer();
        }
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
