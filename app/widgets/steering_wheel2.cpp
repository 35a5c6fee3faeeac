/*
 * Turns touches on a wheel into an angle and a steering value. The pointer count gates the flow:
 * the first touch may snap the wheel, moves turn it while exactly one finger is down, and the last
 * lift brings it back to 0. Each turn goes through rotateWheel, which reports it.
 */
#include "steering_wheel2.h"

#include <cmath>
#include <numbers>

namespace app {

namespace {

constexpr qreal kQuarter = std::numbers::pi / 2;

/// A quarter turn by the side of the point: left of the centre turns left.
qreal sideTurn(QPointF point, QPointF centre)
{
    // A point exactly on the centre line turns right.
    return point.x() < centre.x() ? -kQuarter : kQuarter;
}

} // namespace

SteeringWheel2State::SteeringWheel2State(QObject *parent)
    : QObject(parent)
{
}

void SteeringWheel2State::setSize(qreal size)
{
    if (size == m_size)
        return;
    m_size = size;
    Q_EMIT sizeChanged();
}

std::optional<qreal> SteeringWheel2State::dragStartAngle(QPointF point, QPointF centre)
{
    if (point.y() > centre.y())
        return sideTurn(point, centre);
    return std::nullopt;
}

qreal SteeringWheel2State::dragUpdateAngle(QPointF point, QPointF centre, qreal current)
{
    // Screen y grows downwards, so atan2 gives -π/2 straight up; adding a quarter makes up 0,
    // right π/2 and the upper left just over -π/2. Points level with or below the centre land in
    // π/2 to 3π/2.
    qreal a = std::atan2(point.y() - centre.y(), point.x() - centre.x()) + kQuarter;
    if (a >= kQuarter && a <= 3 * kQuarter) {
        // Level with or below the centre: hold the quarter turn.
        if (current < 0)
            a = -kQuarter;
        else if (current > 0)
            a = kQuarter;
        else
            a = sideTurn(point, centre);
    }
    return a;
}

void SteeringWheel2State::touchDown(QPointF point)
{
    ++m_pointers;
    Q_EMIT pointersChanged();
    if (m_pointers != 1)
        return;
    if (const auto start = dragStartAngle(point, centre()))
        rotateWheel(*start);
}

void SteeringWheel2State::touchMoved(QPointF point)
{
    if (m_pointers != 1)
        return;
    rotateWheel(dragUpdateAngle(point, centre(), m_angle));
}

void SteeringWheel2State::touchUp()
{
    lift();
}

void SteeringWheel2State::touchCancel()
{
    lift();
}

void SteeringWheel2State::lift()
{
    // A surplus lift must not take the count below zero.
    if (m_pointers == 0)
        return;
    --m_pointers;
    Q_EMIT pointersChanged();
    if (m_pointers == 0)
        rotateWheel(0);
}

void SteeringWheel2State::rotateWheel(qreal angle)
{
    if (angle != m_angle) {
        m_angle = angle;
        Q_EMIT angleChanged();
    }
    // Sent even when the angle is unchanged, unlike angleChanged.
    Q_EMIT changed(angle / kQuarter);
}

} // namespace app
