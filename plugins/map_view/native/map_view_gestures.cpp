/*
 * Turns mouse, touch and wheel input into camera updates and taps. Mouse and touch share the
 * pressed, dragging and last-position state, and both bracket their camera updates with
 * beginGesture() and endGesture(); wheel steps go to the camera on their own. Drags, pinches and
 * wheel zooms all work alike: find the globe point under one screen position, then ask for the
 * camera that puts it at another.
 */
#include "map_view/native/map_view_gestures.h"

#include <QLineF>
#include <QTouchEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace plugins::map_view {

MapGestures::MapGestures(MapCamera &camera, std::function<QSizeF()> viewSize, std::function<void(QPointF)> onTap)
    : m_camera(camera)
    , m_viewSize(std::move(viewSize))
    , m_onTap(std::move(onTap))
{
}

void MapGestures::panBy(QPointF from, QPointF to)
{
    const CameraState &s = m_camera.state();
    // The globe point under the old position is moved to the new one, so the map sticks to the
    // pointer at any bearing.
    const GeoPoint anchor = geo::fromScreen(from, s, m_viewSize());
    m_camera.updateGesture(geo::keepingPointAt(anchor, to, s.zoom, s, m_viewSize()));
}

void MapGestures::press(QPointF pos)
{
    m_pressed = true;
    m_dragging = false;
    m_pressPos = m_lastPos = pos;
    m_camera.beginGesture();
}

void MapGestures::move(QPointF pos)
{
    if (!m_pressed)
        return;
    // The distance is measured from the press, and m_lastPos stays there until the drag starts.
    // With moves to 5 and then 9 points away, the first is ignored and the second pans the full 9,
    // so nothing is lost to the slop.
    if (!m_dragging && QLineF(m_pressPos, pos).length() < kTapSlop)
        return;
    m_dragging = true;
    panBy(m_lastPos, pos);
    m_lastPos = pos;
}

void MapGestures::release(QPointF pos)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    // endGesture() still runs after a tap but reports nothing, since the camera has not moved.
    if (!m_dragging)
        m_onTap(pos);
    m_camera.endGesture();
}

bool MapGestures::touch(QTouchEvent *event)
{
    const auto &points = event->points();
    // A cancelled touch is never a tap, but a camera already moved still gets its ended event.
    if (event->type() == QEvent::TouchCancel) {
        m_pressed = m_pinching = false;
        m_camera.endGesture();
        return false;
    }
    if (points.size() >= 2) {
        const QPointF a = points[0].position(), b = points[1].position();
        const QPointF mid = (a + b) / 2;
        // The lower bound of 1 keeps the division and log2 below finite when both fingers
        // coincide.
        const double distance = std::max(1.0, QLineF(a, b).length());
        if (!m_pinching) {
            // If the first finger already began a gesture, it goes on, so a drag that turns into a
            // pinch gives a single ended event.
            if (!m_pressed)
                m_camera.beginGesture();
            // Marking it as a drag stops the last finger from counting as a tap when it lifts.
            m_pinching = m_pressed = m_dragging = true;
            m_pinchStartDistance = distance;
            m_pinchStartZoom = m_camera.state().zoom;
            m_pinchAnchor = geo::fromScreen(mid, m_camera.state(), m_viewSize());
        }
        // Zoom follows the ratio to the starting distance, not to the previous event, so errors do
        // not add up: spreading from 100 to 200 points adds exactly 1.
        const double zoom = m_camera.zoomRange().clamp(m_pinchStartZoom + std::log2(distance / m_pinchStartDistance));
        m_camera.updateGesture(geo::keepingPointAt(m_pinchAnchor, mid, zoom, m_camera.state(), m_viewSize()));
        m_lastPos = mid;
        if (event->type() == QEvent::TouchEnd) {
            m_pressed = m_pinching = false;
            m_camera.endGesture();
        }
        return true;
    }
    if (points.isEmpty())
        return false;
    const QPointF pos = points[0].position();
    switch (event->type()) {
    case QEvent::TouchBegin:
        m_pressed = true;
        m_dragging = m_pinching = false;
        m_pressPos = m_lastPos = pos;
        m_camera.beginGesture();
        break;
    case QEvent::TouchUpdate:
        if (m_pinching) { // one finger lifted: keep panning from here
            // This update only moves the reference point. Panning from the old midpoint would make
            // the map jump to the remaining finger.
            m_lastPos = pos;
            m_pinching = false;
            break;
        }
        if (m_dragging || QLineF(m_pressPos, pos).length() >= kTapSlop) {
            m_dragging = true;
            panBy(m_lastPos, pos);
            m_lastPos = pos;
        }
        break;
    case QEvent::TouchEnd:
        if (!m_dragging)
            m_onTap(pos);
        m_pressed = m_pinching = false;
        m_camera.endGesture();
        break;
    default:
        break;
    }
    return true;
}

bool MapGestures::wheel(double angleDeltaY, QPointF pos, double nowMs)
{
    // One notch of a common wheel is 120, which adds 0.5 to the zoom; a finer device sending 30
    // adds 0.125.
    const double steps = angleDeltaY / 120.0;
    if (steps == 0)
        return false;
    const CameraState &s = m_camera.state();
    // The zoom is clamped before the target is worked out. If the camera clamped it later, the
    // target would belong to another zoom and the map would creep sideways at the bounds.
    const double zoom = m_camera.zoomRange().clamp(s.zoom + steps * kWheelZoomPerStep);
    const GeoPoint anchor = geo::fromScreen(pos, s, m_viewSize());
    m_camera.wheelStep(geo::keepingPointAt(anchor, pos, zoom, s, m_viewSize()), nowMs);
    return true;
}

} // namespace plugins::map_view
