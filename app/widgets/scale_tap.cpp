#include "scale_tap.h"

#include "curve_spring.h"

#include <QSignalBlocker>

namespace app {

ScaleTapState::ScaleTapState(QObject *parent)
    : QObject(parent)
{
    m_animation.setEasingCurve(CurveSpring::defaultScaleCurve());
    m_animation.setStartValue(1.0);
    m_animation.setEndValue(1.0);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setScale(value.toReal()); });
    connect(&m_animation, &QAbstractAnimation::finished, this, &ScaleTapState::onFinished);
}

void ScaleTapState::press()
{
    anim(kPressMs, kPressScale);
}

void ScaleTapState::tap()
{
    anim(kSwellMs, kSwellScale);
    m_settleAfter = true;
}

void ScaleTapState::cancel()
{
    anim(kCancelMs, 1.0);
}

void ScaleTapState::anim(int durationMs, qreal target)
{
    // Stopping does not emit finished(): the stopped step's sequence ends here.
    m_settleAfter = false;
    const qreal from = m_scale;
    m_animation.stop();
    {
        // Changing the duration or the ends recomputes the value at the stopped time: not shown.
        const QSignalBlocker quiet(&m_animation);
        m_animation.setDuration(durationMs);
        m_animation.setStartValue(from);
        m_animation.setEndValue(target);
    }
    m_animation.start();
}

void ScaleTapState::onFinished()
{
    if (!m_settleAfter)
        return;
    m_settleAfter = false;
    anim(kSettleMs, 1.0);
}

void ScaleTapState::setScale(qreal scale)
{
    if (qFuzzyCompare(scale, m_scale))
        return;
    m_scale = scale;
    Q_EMIT scaleChanged();
}

} // namespace app
