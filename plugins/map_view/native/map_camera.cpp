/*
 * Holds one camera state and changes it through app moves, animation ticks, touch gestures and
 * wheel steps, calling the moving and ended listeners as it goes. A requested state passes through
 * clamped() before it is stored or becomes the end of an animation. An animation and a wheel burst
 * are never active together, because starting one clears the other. Time comes from the caller in
 * milliseconds, and the caller has to keep calling tick() while needsTicks() is true, or
 * animations stall and wheel bursts never end.
 */
#include "map_view/native/map_camera.h"

#include "map_view/map_view_channel.h"

#include <algorithm>
#include <cmath>

namespace plugins::map_view {

namespace {
double easeInOutCubic(double t)
{
    // Both halves meet at 0.5 with equal slope: t = 0.25 gives 0.0625 and t = 0.75 gives 0.9375.
    return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
}

/// The signed shortest turn from a to b, in degrees.
double shortestDelta(double a, double b)
{
    // fmod keeps the sign, so d lies between -360 and 360 and one correction is enough: from 350
    // to 10 it is -340, which becomes +20.
    double d = std::fmod(b - a, 360.0);
    if (d > 180)
        d -= 360;
    if (d < -180)
        d += 360;
    return d;
}

double normalizedBearing(double bearing)
{
    double b = std::fmod(bearing, 360.0);
    return b < 0 ? b + 360 : b;
}
} // namespace

MapCamera::MapCamera(Listener moving, Listener ended)
    : m_moving(std::move(moving))
    , m_ended(std::move(ended))
    , m_state{{kDefaultCentreLat, kDefaultCentreLng}, kDefaultZoom, 0, 0}
    , m_range{kOwnMinZoom, kOwnMaxZoom}
{
}

bool MapCamera::setZoomBounds(double min, double max)
{
    const auto range = geo::intersectZoomRange(min, max);
    if (!range)
        return false;
    m_range = *range;
    // The zoom may change here without either listener being called, so the caller has to redraw.
    m_state.zoom = m_range.clamp(m_state.zoom);
    return true;
}

CameraState MapCamera::clamped(CameraState s) const
{
    s.zoom = m_range.clamp(s.zoom);
    s.target.lat = std::clamp(s.target.lat, -geo::kMaxDrawLatitude, geo::kMaxDrawLatitude);
    s.target.lng = geo::wrapLongitude(s.target.lng);
    s.bearing = normalizedBearing(s.bearing);
    s.tilt = std::clamp(s.tilt, 0.0, 90.0);
    return s;
}

void MapCamera::interrupt()
{
    m_animating = false;
    m_wheelActive = false;
}

void MapCamera::moveTo(CameraState target, bool animated, double nowMs)
{
    interrupt();
    target = clamped(target);
    if (!animated) {
        m_state = target;
        m_moving(m_state);
        m_ended(m_state);
        return;
    }
    // The animation starts from wherever the camera stands now, even halfway through an earlier
    // one. Nothing is reported until the first tick.
    m_from = m_state;
    m_to = target;
    m_startMs = nowMs;
    m_animating = true;
}

void MapCamera::tick(double nowMs)
{
    if (m_wheelActive && nowMs - m_lastWheelMs >= kWheelSettleMs) {
        m_wheelActive = false;
        m_ended(m_state);
    }
    if (!m_animating)
        return;
    const double t = std::clamp((nowMs - m_startMs) / kAnimationMs, 0.0, 1.0);
    if (t >= 1) {
        m_animating = false;
        // The end state is copied rather than interpolated, so the final position carries no
        // rounding error.
        m_state = m_to;
        m_moving(m_state);
        m_ended(m_state);
        return;
    }
    const double e = easeInOutCubic(t);
    CameraState s;
    s.target.lat = m_from.target.lat + (m_to.target.lat - m_from.target.lat) * e;
    // The shorter way round may cross the antimeridian: from 170 to -170 the delta is 20, and
    // halfway the sum of 180 wraps to -180.
    s.target.lng = geo::wrapLongitude(m_from.target.lng + shortestDelta(m_from.target.lng, m_to.target.lng) * e);
    s.zoom = m_from.zoom + (m_to.zoom - m_from.zoom) * e;
    s.bearing = normalizedBearing(m_from.bearing + shortestDelta(m_from.bearing, m_to.bearing) * e);
    s.tilt = m_from.tilt + (m_to.tilt - m_from.tilt) * e;
    m_state = s;
    m_moving(m_state);
}

void MapCamera::beginGesture()
{
    interrupt();
    m_gestureMoved = false;
}

void MapCamera::updateGesture(CameraState state)
{
    state = clamped(state);
    // A step that clamping reduces to the present state does not count as movement, so a gesture
    // made only of such steps ends without an event.
    if (state == m_state)
        return;
    m_state = state;
    m_gestureMoved = true;
    m_moving(m_state);
}

void MapCamera::endGesture()
{
    if (m_gestureMoved)
        m_ended(m_state);
    m_gestureMoved = false;
}

void MapCamera::wheelStep(CameraState state, double nowMs)
{
    m_animating = false;
    state = clamped(state);
    // The settle time restarts on each step, including those at a zoom bound while a burst is
    // running.
    m_lastWheelMs = nowMs;
    if (state == m_state && !m_wheelActive)
        return; // at a zoom bound: nothing moved, nothing to end
    m_wheelActive = true;
    m_state = state;
    m_moving(m_state);
}

} // namespace plugins::map_view
