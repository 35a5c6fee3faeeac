#pragma once

#include "map_view/native/map_geometry.h"

#include <functional>

namespace plugins::map_view {

/// The camera of one map view and the order of its events. Every movement (a move asked by the
/// app, a drag, a pinch, a burst of wheel steps) reports "moving" on each step and "ended" once,
/// with the final position. An animated move or a wheel burst that is interrupted (by a new move
/// or a touch) ends without "ended"; the interrupting movement reports its own.
class MapCamera
{
public:
    static constexpr double kAnimationMs = 400;
    /// A wheel burst ends when no wheel step came for this long.
    static constexpr double kWheelSettleMs = 200;

    using Listener = std::function<void(const CameraState &)>;
    MapCamera(Listener moving, Listener ended);

    [[nodiscard]] const CameraState &state() const { return m_state; }
    [[nodiscard]] const geo::ZoomRange &zoomRange() const { return m_range; }
    /// True while something still needs ticks (an animation or a wheel burst).
    [[nodiscard]] bool needsTicks() const { return m_animating || m_wheelActive; }
    [[nodiscard]] bool isAnimating() const { return m_animating; }
    /// True from the first step of a movement until its end (or interruption).
    [[nodiscard]] bool isMoving() const { return m_animating || m_wheelActive || m_gestureMoved; }

    /// New zoom bounds; least above most is ignored (returns false). The camera is brought into them.
    bool setZoomBounds(double min, double max);

    /// A move asked by the app. A plain move reports "moving" and "ended" at once.
    void moveTo(CameraState target, bool animated, double nowMs);
    /// Advances an animation or settles a wheel burst.
    void tick(double nowMs);

    /// Touch gestures: begin interrupts what runs, update reports "moving", end reports "ended"
    /// when the gesture moved the camera.
    void beginGesture();
    void updateGesture(CameraState state);
    void endGesture();
    /// One wheel step (already the new camera); "ended" follows on the tick after the burst.
    void wheelStep(CameraState state, double nowMs);

private:
    CameraState clamped(CameraState s) const;
    void interrupt();

    Listener m_moving;
    Listener m_ended;
    CameraState m_state;
    geo::ZoomRange m_range;
    bool m_animating = false;
    CameraState m_from;
    CameraState m_to;
    double m_startMs = 0;
    bool m_gestureMoved = false;
    bool m_wheelActive = false;
    double m_lastWheelMs = 0;
};

} // namespace plugins::map_view
