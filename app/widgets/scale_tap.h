#pragma once

#include <QObject>
#include <QVariantAnimation>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// The press feedback of ScaleTap.qml: one scale animation on the spring curve, which every
/// gesture replaces. Touch down shrinks to 0.85 in 120 ms; a tap swells to 1.08 in 200 ms and,
/// only when that step runs to its end, settles to 1.0 in 300 ms; a cancelled touch returns to
/// 1.0 in 120 ms. Each step starts from the scale shown at that moment.
class ScaleTapState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The child's scale now.
    Q_PROPERTY(qreal scale READ scale NOTIFY scaleChanged)
public:
    static constexpr int kPressMs = 120;
    static constexpr qreal kPressScale = 0.85;
    static constexpr int kSwellMs = 200;
    static constexpr qreal kSwellScale = 1.08;
    static constexpr int kSettleMs = 300;
    static constexpr int kCancelMs = 120;

    explicit ScaleTapState(QObject *parent = nullptr);

    [[nodiscard]] qreal scale() const { return m_scale; }

    /// Touch down.
    Q_INVOKABLE void press();
    /// Touch up as a tap (the view calls its onTap at the same moment).
    Q_INVOKABLE void tap();
    /// The touch was cancelled or left the element.
    Q_INVOKABLE void cancel();

    /// Animates from the scale shown now to `target` in `durationMs` on the spring curve; stops
    /// the running step and forgets the rest of its sequence.
    Q_INVOKABLE void anim(int durationMs, qreal target);

    /// The one animation (tests step its currentTime).
    [[nodiscard]] QVariantAnimation *animation() { return &m_animation; }

Q_SIGNALS:
    void scaleChanged();

private:
    void setScale(qreal scale);
    void onFinished();

    QVariantAnimation m_animation;
    qreal m_scale = 1.0;
    /// Whether the step now running is the swell that the settle follows.
    bool m_settleAfter = false;
};

} // namespace app
