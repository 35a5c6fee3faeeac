/*
 * Counts down inside a warning sentence, with a timer that runs from construction and calls tick()
 * until the count is used up.
 */
#include "countdown_text.h"

namespace app {

CountdownTextState::CountdownTextState(QObject *parent)
    : CountdownTextState(PeriodicTimer::create(), parent)
{
}

CountdownTextState::CountdownTextState(std::unique_ptr<PeriodicTimer> timer, QObject *parent)
    : QObject(parent)
    , m_timer(std::move(timer))
{
    // The callback captures this, so the destructor has to stop the timer.
    m_timer->start(kTick, [this] { tick(); });
}

CountdownTextState::~CountdownTextState()
{
    m_timer->stop();
}

QString CountdownTextState::richText() const
{
    return kBefore
           + QStringLiteral("<font color=\"%1\"><b>%2%3</b></font>")
                 .arg(QColor::fromRgba(kCountColor).name(), QString::number(m_remaining), kUnit)
           + kAfter;
}

void CountdownTextState::tick()
{
    if (!m_timer->isActive())
        return;
    if (m_remaining <= 0) {
        // Stopping before the signal makes a further tick() return at the isActive() check, so
        // finished() is not emitted twice.
        m_timer->stop();
        Q_EMIT finished();
        return;
    }
    --m_remaining;
    Q_EMIT remainingChanged();
}

} // namespace app
