#pragma once

#include "map_view/native/map_camera.h"

#include <QPointF>
#include <QSizeF>

#include <functional>

class QTouchEvent;

namespace plugins::map_view {

/// The view's pointer gestures on its camera: a press that moves past the tap slop drags the
/// map, one that does not is a tap; two fingers pinch about their midpoint; wheel steps zoom
/// about the pointer.
class MapGestures
{
public:
    static constexpr double kTapSlop = 8;
    static constexpr double kWheelZoomPerStep = 0.5;

    /// `viewSize` gives the view's current size; `onTap` gets each tap's view position.
    MapGestures(MapCamera &camera, std::function<QSizeF()> viewSize, std::function<void(QPointF)> onTap);

    void press(QPointF pos);
    void move(QPointF pos);
    void release(QPointF pos);
    /// Returns whether the event was taken.
    bool touch(QTouchEvent *event);
    /// One wheel event of `angleDeltaY` eighths of a degree at `pos`; false when it carries no step.
    bool wheel(double angleDeltaY, QPointF pos, double nowMs);

private:
    void panBy(QPointF from, QPointF to);

    MapCamera &m_camera;
    std::function<QSizeF()> m_viewSize;
    std::function<void(QPointF)> m_onTap;
    // A press becomes a drag once it moved past the tap slop.
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressPos;
    QPointF m_lastPos;
    bool m_pinching = false;
    double m_pinchStartDistance = 0;
    double m_pinchStartZoom = 0;
    GeoPoint m_pinchAnchor;
};

} // namespace plugins::map_view
