/*
 * Keeps the press state fed by the view; pressedChanged() fires only on a real change, whereas
 * tapUp emits tapped() even when no tapDown came first.
 */
#include "highlight_button.h"

namespace app {

HighlightButtonState::HighlightButtonState(QObject *parent)
    : QObject(parent)
{
}

void HighlightButtonState::tapDown()
{
    setPressed(true);
}

void HighlightButtonState::tapUp()
{
    setPressed(false);
    Q_EMIT tapped();
}

void HighlightButtonState::tapCancel()
{
    setPressed(false);
}

void HighlightButtonState::setPressed(bool pressed)
{
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    Q_EMIT pressedChanged();
}

} // namespace app
