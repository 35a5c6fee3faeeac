#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// The state of the one-thumb joystick (the view is Joystick.qml): where the knob sits, the
/// values last reported, and what the face shows for them. The view feeds it the pan over its
/// `size` × `size` square; every position is reported through reported(x, y, distance, angle),
/// synchronously, after the state is updated and before the view hears of the change.
///
/// x runs from -1 (left) to 1 (right), y from -1 (backward, down on screen) to 1 (forward); the
/// knob stops `knobMargin` inside the disc's edge, where |(x, y)| is 1. The angle is the knob's
/// direction from the vertical axis in degrees ÷ 65, clamped to [-1, 1], taken against |y| so
/// backward directions share the sign of forward ones.
class JoystickState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// Edge of the touch square and diameter of the disc, in points. Set by the view.
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)
    /// The band between the knob's furthest travel and the disc's edge: 30 design units.
    Q_PROPERTY(qreal knobMargin READ knobMargin NOTIFY sizeChanged)
    /// Diameter of the knob: 60 design units.
    Q_PROPERTY(qreal knobSize READ knobSize NOTIFY sizeChanged)
    /// Distance between the face's grid lines, and the inner ring's inset: 30 design units each.
    Q_PROPERTY(qreal gridSpacing READ gridSpacing NOTIFY sizeChanged)
    Q_PROPERTY(qreal ringInset READ ringInset NOTIFY sizeChanged)
    /// Displacement of the knob from the centre, in points.
    Q_PROPERTY(QPointF knobOffset READ knobOffset NOTIFY updated)
    Q_PROPERTY(qreal x READ x NOTIFY updated)
    Q_PROPERTY(qreal y READ y NOTIFY updated)
    Q_PROPERTY(qreal distance READ distance NOTIFY updated)
    /// Height of the wave, 0 … 1: max(|y|, |x| / 2).
    Q_PROPERTY(qreal waveLevel READ waveLevel NOTIFY updated)
    /// Swing of the direction pointer, x × 65°, in radians (clockwise positive).
    Q_PROPERTY(qreal pointerAngle READ pointerAngle NOTIFY updated)
    /// A drag has started at least once; positions before that are ignored.
    Q_PROPERTY(bool active READ active NOTIFY updated)
    /// The device has a vibrator; haptic taps are given only then.
    Q_PROPERTY(bool vibratorPresent READ vibratorPresent NOTIFY vibratorPresentChanged)
    Q_PROPERTY(app::JoystickState::Mode mode READ mode NOTIFY updated)
    /// Which arrow glyph the face shows for the mode.
    Q_PROPERTY(app::JoystickState::Arrow arrow READ arrow NOTIFY updated)
    /// y ≥ 0: the face's arrow follows the pointer rather than mirroring it.
    Q_PROPERTY(bool forward READ forward NOTIFY updated)
    Q_PROPERTY(QColor modeColor READ modeColor NOTIFY updated)
    /// The mode colour as the wave is filled with it (faint).
    Q_PROPERTY(QColor waveColor READ waveColor NOTIFY updated)
public:
    enum class Mode { Neutral, Forward, Reverse };
    Q_ENUM(Mode)
    enum class Arrow { None, Up, Down };
    Q_ENUM(Arrow)

    static constexpr qreal kKnobMarginUnits = 30;
    static constexpr qreal kKnobUnits = 60;
    static constexpr qreal kGridSpacingUnits = 30;
    static constexpr qreal kRingInsetUnits = 30;
    /// Furthest swing of the pointer either side of the vertical, degrees; also the angle that
    /// reports ±1.
    static constexpr qreal kMaxAngleDegrees = 65;
    /// Within this of the centre on both axes the joystick counts as neutral.
    static constexpr qreal kNeutralBand = 0.1;
    static constexpr QRgb kNeutralColor = 0xFF5B6170;
    static constexpr QRgb kForwardColor = 0xFF0687FF;
    static constexpr QRgb kReverseColor = 0xFFFF8A1F;
    static constexpr int kWaveAlpha = 0x4D; // 30 %

    explicit JoystickState(QObject *parent = nullptr);

    [[nodiscard]] qreal size() const { return m_size; }
    void setSize(qreal size);
    [[nodiscard]] qreal knobMargin() const;
    [[nodiscard]] qreal knobSize() const;
    [[nodiscard]] qreal gridSpacing() const;
    [[nodiscard]] qreal ringInset() const;
    [[nodiscard]] QPointF knobOffset() const { return m_knobOffset; }
    [[nodiscard]] qreal x() const { return m_x; }
    [[nodiscard]] qreal y() const { return m_y; }
    [[nodiscard]] qreal distance() const { return m_distance; }
    [[nodiscard]] qreal waveLevel() const { return m_waveLevel; }
    [[nodiscard]] qreal pointerAngle() const { return m_pointerAngle; }
    [[nodiscard]] bool active() const { return m_active; }
    [[nodiscard]] bool vibratorPresent() const { return m_vibratorPresent; }
    [[nodiscard]] Mode mode() const;
    [[nodiscard]] Arrow arrow() const;
    [[nodiscard]] bool forward() const { return m_y >= 0; }
    [[nodiscard]] QColor modeColor() const;
    [[nodiscard]] QColor waveColor() const;

    /// First show: asks the device once whether it has a vibrator. Until the answer arrives, and
    /// when the question fails, no haptic taps are given.
    Q_INVOKABLE void setUp();
    /// A drag begins: nothing is reported.
    Q_INVOKABLE void startPosition();
    /// The finger is at `position`, in the square's coordinates.
    Q_INVOKABLE void updatePosition(QPointF position);
    /// The finger lifts: the knob returns to the centre and (0, 0, 0, 0) is reported.
    Q_INVOKABLE void endPosition();
    /// The touch is taken away (another gesture, the window losing it): handled like a lift, so
    /// the knob never stays deflected without a finger on it.
    Q_INVOKABLE void cancelPosition();

Q_SIGNALS:
    void sizeChanged();
    /// Every new position, before updated().
    void reported(qreal x, qreal y, qreal distance, qreal angle);
    /// The state changed: the view redraws.
    void updated();
    void vibratorPresentChanged();

private:
    QPointF m_knobOffset;
    QPointF m_origin;
    qreal m_size = 0;
    qreal m_x = 0;
    qreal m_y = 0;
    qreal m_distance = 0;
    qreal m_waveLevel = 0;
    qreal m_pointerAngle = 0;
    bool m_active = false;
    bool m_vibratorPresent = false;
    bool m_setUp = false;
};

} // namespace app
