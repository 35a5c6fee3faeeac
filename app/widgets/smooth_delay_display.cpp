/*
 * Counts a displayed delay towards each new value with one 0-to-1 animation, whose progress is
 * mapped onto the range from m_from to m_to; a separate key object forwards updates while the
 * read-out exists.
 */
#include "smooth_delay_display.h"

#include <cmath>

namespace app {

SmoothDelayDisplayState::SmoothDelayDisplayState(QObject *parent)
    : QObject(parent)
{
    m_animation.setDuration(kDurationMs);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const double t = value.toDouble();
        // Counting from 40 to 75, half way gives 57.5, shown as 58.
        setShown(int(std::lround(m_from + (m_to - m_from) * t)));
    });
}

void SmoothDelayDisplayState::updateDelay(int delayMs)
{
    m_animation.stop();
    // Both ends are set before the rewind, since a valueChanged at progress 0 must map to the
    // number already shown.
    m_from = m_shownDelay;
    m_to = delayMs;
    m_animation.setCurrentTime(0);
    m_animation.start();
}

void SmoothDelayDisplayState::setKey(SmoothDelayDisplayKey *key)
{
    if (m_key == key)
        return;
    m_key = key;
    if (key)
        key->attach(this);
    Q_EMIT keyChanged();
}

void SmoothDelayDisplayState::setShown(int delay)
{
    if (m_shownDelay == delay)
        return;
    m_shownDelay = delay;
    Q_EMIT shownDelayChanged();
}

SmoothDelayDisplayKey::SmoothDelayDisplayKey(QObject *parent)
    : QObject(parent)
{
}

void SmoothDelayDisplayKey::attach(SmoothDelayDisplayState *state)
{
    m_state = state;
}

bool SmoothDelayDisplayKey::updateDelay(int delayMs)
{
    if (!m_state)
        return false;
    m_state->updateDelay(delayMs);
    return true;
}

} // namespace app
