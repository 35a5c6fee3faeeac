/*
 * Drives a button that requests a code and then counts down before it takes taps again. tap()
 * emits requested(), and the requester answers with startTimer() or resetAfterNoReply(). Ticks
 * come from the app clock if it is running, otherwise from a timer, and both paths end in tick().
 * The label is stored twice, so that m_labelText can run ahead of the m_shownLabel on screen.
 */
#include "widgets/count_down_widget.h"

#include "pagekit/container.h"
#include "services/time_center_service.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(CountDownLog, "app.widgets.countdown")

namespace app {

LoginFormCodeState::LoginFormCodeState(QObject *parent)
    : QObject(parent)
{
    m_fallbackTimer.setInterval(kTick);
    connect(&m_fallbackTimer, &QTimer::timeout, this, &LoginFormCodeState::tick);
}

LoginFormCodeState::~LoginFormCodeState()
{
    cancelTimer();
}

void LoginFormCodeState::setCountdown(int countdown)
{
    if (countdown == m_countdown || countdown <= 0)
        return;
    // A full m_seconds with no count-down running can follow the new length at once. A running
    // count-down keeps its remaining seconds, and tick() uses the new length when it refills at
    // the end.
    const bool idle = m_seconds == m_countdown;
    m_countdown = countdown;
    if (idle && !m_counting)
        m_seconds = countdown;
    Q_EMIT changed();
}

void LoginFormCodeState::setAvailable(bool available)
{
    if (available == m_available)
        return;
    m_available = available;
    // A rebuild of the button shows the label as it stands now.
    m_shownLabel = m_labelText;
    Q_EMIT changed();
}

QString LoginFormCodeState::displayText() const
{
    if (!live())
        return kIdleLabel;
    return QStringLiteral("  ") + m_shownLabel + QStringLiteral("  ");
}

QColor LoginFormCodeState::labelColor() const
{
    return QColor::fromRgba(live() && m_availableStyle ? kAvailableColor : kUnavailableColor);
}

void LoginFormCodeState::setLabel(const QString &text)
{
    m_labelText = text;
    m_shownLabel = text;
    Q_EMIT changed();
}

void LoginFormCodeState::tap()
{
    if (!tappable())
        return;
    setLabel(kSending);
    // tappable() stays true while a request is pending, so this check is what stops a second tap
    // from emitting requested() again.
    if (m_isSending)
        return;
    m_isSending = true;
    Q_EMIT changed();
    Q_EMIT requested();
}

void LoginFormCodeState::startTimer()
{
    if (m_counting)
        return;
    m_counting = true;
    // Keeps live() true for the whole count-down, even if available turns false or no tap came
    // first.
    m_isSending = true;
    m_ticksDone = 0;
    m_availableStyle = false;
    // The tick source is picked once per count-down. On the clock path, progress is measured from
    // m_startSeconds.
    if (auto clock = pagekit::Container::instance().find<TimeCenterService>(); clock && clock->isRunning()) {
        m_startSeconds = clock->currentSeconds();
        m_clockConnection = connect(clock.get(), &TimeCenterService::currentSecondsChanged, this,
                                    &LoginFormCodeState::onClock);
    } else {
        m_fallbackTimer.start();
    }
    setLabel(QStringLiteral("已发送%1s").arg(m_seconds));
}

// With a start at 100 and one tick done, a clock value of 103 runs two ticks. A clock set back
// runs none until it passes the point already counted, and a big jump ahead stops once tick()
// clears m_counting.
void LoginFormCodeState::onClock(qint64 seconds)
{
    // One tick per whole second of the clock since the start, catching up however it moved.
    while (m_counting && seconds - m_startSeconds > m_ticksDone) {
        ++m_ticksDone;
        tick();
    }
}

// From 60, ticks 1 to 60 lower the count to 0 and tick 61 ends the count-down. The 0 therefore
// stays visible for one tick before the resend label replaces it.
void LoginFormCodeState::tick()
{
    if (m_seconds != 0) {
        --m_seconds;
        setLabel(QStringLiteral("已发送%1s").arg(m_seconds));
        if (m_seconds == 0)
            m_labelText = kResend; // shown at the next redraw
        return;
    }
    cancelTimer();
    // tappable() compares these two values, so the refill is what lets the button take taps again.
    m_seconds = m_countdown;
    m_availableStyle = true;
    m_shownLabel = m_labelText;
    Q_EMIT changed();
}

void LoginFormCodeState::cancelTimer()
{
    m_isSending = false;
    m_counting = false;
    m_fallbackTimer.stop();
    QObject::disconnect(m_clockConnection);
    m_clockConnection = {};
}

void LoginFormCodeState::resetAfterNoReply()
{
    qCDebug(CountDownLog) << "code request got no answer; the button is live again";
    cancelTimer();
    m_seconds = m_countdown;
    m_availableStyle = true;
    setLabel(kGetCode);
}

} // namespace app
