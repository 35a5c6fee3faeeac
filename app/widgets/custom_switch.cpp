#include "custom_switch.h"

namespace app {

CustomSwitchState::CustomSwitchState(QObject *parent)
    : QObject(parent)
{
}

void CustomSwitchState::setValue(bool value)
{
    if (m_value != value) {
        m_value = value;
        Q_EMIT valueChanged();
    }
    setShown(value);
}

void CustomSwitchState::tap()
{
    const bool wanted = !m_shown;
    // Shown first, so that a panel answering at once (setting its value, or setting the old one
    // again to refuse) has the last word.
    setShown(wanted);
    Q_EMIT changed(wanted);
}

void CustomSwitchState::dragEnd(qreal velocityX)
{
    if (velocityX > 0 && !m_shown)
        Q_EMIT changed(true);
    else if (velocityX < 0 && m_shown)
        Q_EMIT changed(false);
}

void CustomSwitchState::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
}

} // namespace app
