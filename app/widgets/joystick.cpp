/*
 * Turns finger positions into normalised joystick values and derives the face's mode, colours and
 * wave from them. updatePosition does the work: it limits the finger to the travel circle, stores
 * the results, then emits reported() and updated(). endPosition sends the centre point down the
 * same path, so a release is reported like a move. Positions are dropped until startPosition or
 * endPosition sets the active flag, which then stays set.
 */
#include "joystick.h"

#include "pagekit/screen_adapter.h"
#include "vibration/client/vibration.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace app {

JoystickState::JoystickState(QObject *parent)
    : QObject(parent)
{
    // The lengths given in design units are worked out on each read, so a screen change only has
    // to fire their shared notify signal.
    connect(&pagekit::ScreenAdapter::instance(), &pagekit::ScreenAdapter::sizeChanged, this,
            &JoystickState::sizeChanged);
}

void JoystickState::setSize(qreal size)
{
    if (qFuzzyCompare(m_size, size))
        return;
    m_size = size;
    Q_EMIT sizeChanged();
}

qreal JoystickState::knobMargin() const
{
    return pagekit::ScreenAdapter::instance().w(kKnobMarginUnits);
}

qreal JoystickState::knobSize() const
{
    return pagekit::ScreenAdapter::instance().w(kKnobUnits);
}

qreal JoystickState::gridSpacing() const
{
    return pagekit::ScreenAdapter::instance().w(kGridSpacingUnits);
}

qreal JoystickState::ringInset() const
{
    return pagekit::ScreenAdapter::instance().w(kRingInsetUnits);
}

JoystickState::Mode JoystickState::mode() const
{
    // Both axes must lie inside the band: (0.5, 0.05) still counts as Forward, and (0.5, 0)
    // reaches the last return as Neutral.
    if (std::abs(m_x) < kNeutralBand && std::abs(m_y) < kNeutralBand)
        return Mode::Neutral;
    if (m_y < 0)
        return Mode::Reverse;
    if (m_y > 0)
        return Mode::Forward;
    return Mode::Neutral;
}

JoystickState::Arrow JoystickState::arrow() const
{
    switch (mode()) {
    case Mode::Forward:
        return Arrow::Up;
    case Mode::Reverse:
        return Arrow::Down;
    case Mode::Neutral:
        break;
    }
    return Arrow::None;
}

QColor JoystickState::modeColor() const
{
    switch (mode()) {
    case Mode::Forward:
        return QColor::fromRgba(kForwardColor);
    case Mode::Reverse:
        return QColor::fromRgba(kReverseColor);
    case Mode::Neutral:
        break;
    }
    return QColor::fromRgba(kNeutralColor);
}

QColor JoystickState::waveColor() const
{
    QColor color = modeColor();
    color.setAlpha(kWaveAlpha);
    return color;
}

void JoystickState::setUp()
{
    if (m_setUp)
        return;
    m_setUp = true;
    plugins::Vibration::hasVibrator(this, [this](bool present) {
        if (m_vibratorPresent == present)
            return;
        m_vibratorPresent = present;
        Q_EMIT vibratorPresentChanged();
    });
}

void JoystickState::startPosition()
{
    m_origin = QPointF();
    m_active = true;
}

void JoystickState::updatePosition(QPointF position)
{
    if (!m_active)
        return;
    const qreal c = m_size / 2;
    QPointF d = position - QPointF(c, c) - m_origin;
    const qreal rim = c - knobMargin();
    qreal newX = 0;
    qreal newY = 0;
    if (rim > 0) {
        const qreal length = std::hypot(d.x(), d.y());
        // With size 200 and margin 30 the rim is 70: a finger 140 above the centre is scaled by
        // 0.5 to 70, which gives y = 1.
        if (length > rim)
            d *= rim / length;
        newX = d.x() / rim;
        newY = 0.0 - d.y() / rim; // +0 rather than -0 on the horizontal axis
    } else {
        // A square too small to move in: the knob stays at the centre.
        d = QPointF();
    }
    m_knobOffset = d;

    // One tap on leaving rest, on every change between forward and backward, and on release.
    if (m_y * newY <= 0 && m_vibratorPresent)
        plugins::Vibration::heavyImpact();

    // Stored only now, because the haptic test above compares the new y with the previous one.
    m_x = newX;
    m_y = newY;
    m_distance = std::hypot(m_x, m_y);
    // At x = y = 0.5 this is 45 / 65, about 0.69; full right gives 90 / 65, clamped to 1.
    const qreal angle = std::clamp(qRadiansToDegrees(std::atan2(m_x, std::abs(m_y))) / kMaxAngleDegrees, qreal(-1),
                                   qreal(1));
    m_waveLevel = std::max(std::abs(m_y), std::abs(m_x) / 2);
    m_pointerAngle = qDegreesToRadians(m_x * kMaxAngleDegrees);

    Q_EMIT reported(m_x, m_y, m_distance, angle);
    Q_EMIT updated();
}

void JoystickState::endPosition()
{
    // Active is forced on so that updatePosition accepts the centre point even when no drag came
    // before.
    m_origin = QPointF();
    m_active = true;
    updatePosition(QPointF(m_size / 2, m_size / 2));
}

void JoystickState::cancelPosition()
{
    endPosition();
}

} // namespace app
