/*
 * Computes a spring's motion in closed form and offers it as a shared easing curve that ends at
 * exactly 1.
 */
#include "curve_spring.h"

#include <cmath>

namespace app {

namespace {

qreal springCurve(qreal t)
{
    return CurveSpring::transform(t);
}

} // namespace

double CurveSpring::damping()
{
    return kDampingRatio * 2.0 * std::sqrt(kStiffness * kMass);
}

double CurveSpring::decayRate()
{
    return damping() / (2.0 * kMass);
}

double CurveSpring::dampedFrequency()
{
    const double a = decayRate();
    // Here a is about 5.86, so the root is √(70 − 34.3) ≈ 5.97. It stays real only while the
    // damping ratio is below 1.
    return std::sqrt(kStiffness / kMass - a * a);
}

double CurveSpring::position(double seconds)
{
    // Under-damped from rest at 0 towards 1: x(t) = 1 − e^(−a t)(cos ωt + (a/ω) sin ωt).
    static const double a = decayRate();
    static const double w = dampedFrequency();
    return 1.0 - std::exp(-a * seconds) * (std::cos(w * seconds) + a / w * std::sin(w * seconds));
}

double CurveSpring::transform(double t)
{
    static const double endError = 1.0 - position(1.0);
    // Returns an exact 1 free of rounding error, and holds it for larger t.
    if (t >= 1.0)
        return 1.0;
    return position(t) + t * endError;
}

const QEasingCurve &CurveSpring::defaultScaleCurve()
{
    static const QEasingCurve curve = [] {
        QEasingCurve c;
        // The custom type takes a plain function pointer on qreal, hence the free function around
        // transform().
        c.setCustomType(&springCurve);
        return c;
    }();
    return curve;
}

} // namespace app
