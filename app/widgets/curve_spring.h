#pragma once

#include <QEasingCurve>

namespace app {

/// A damped spring as an easing curve: mass 1, stiffness 70, damping ratio 0.7, moving from 0 to
/// 1 from rest. transform(t) is the spring's position after t seconds plus the linear correction
/// t · (1 − x(1)), so the curve ends exactly at 1; on the way it overshoots (≈ 1.046 near 0.5).
class CurveSpring
{
public:
    static constexpr double kMass = 1.0;
    static constexpr double kStiffness = 70.0;
    static constexpr double kDampingRatio = 0.7;

    /// The spring's damping coefficient: 0.7 · 2 · √(stiffness · mass).
    [[nodiscard]] static double damping();
    /// The envelope's decay rate, damping / (2 · mass).
    [[nodiscard]] static double decayRate();
    /// The damped angular frequency, √(stiffness / mass − decayRate²).
    [[nodiscard]] static double dampedFrequency();

    /// The spring's position after `seconds` (0 at rest at the start, settling at 1).
    [[nodiscard]] static double position(double seconds);
    /// The curve at t ∈ [0, 1]: position(t) + t · (1 − position(1)).
    [[nodiscard]] static double transform(double t);

    /// The shared press-feedback curve: a custom QEasingCurve running transform().
    [[nodiscard]] static const QEasingCurve &defaultScaleCurve();
};

} // namespace app
