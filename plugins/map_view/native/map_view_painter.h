#pragma once

#include "map_view/native/map_view_store.h"

#include <QSizeF>

#include <atomic>
#include <optional>

class QQuickWindow;
class QSGNode;

namespace plugins::map_view {

/// What one frame of the view shows besides the app's markers and lines.
struct MapFrame
{
    CameraState camera;
    QSizeF size;
    /// The camera is moving: all lines are drawn as one quick picture.
    bool moving = false;
    /// The phone's own position, drawn with `ownPositionIcon` (empty: the default dot).
    std::optional<GeoPoint> ownPosition;
    QByteArray ownPositionIcon;
};

/// Draws the view into its scene-graph nodes: the background with its grid, the lines (one smooth
/// picture per line, or one quick picture of all of them while the camera moves), a node per
/// marker (rebuilt only when its entry changed; the camera only moves it), the own position and
/// the title bubble of the tapped marker.
class MapViewPainter
{
public:
    MapViewPainter(const MapIconStore &icons, MapOverlayStore &overlay)
        : m_icons(icons)
        , m_overlay(overlay)
    {
    }

    /// Updates the nodes of `oldNode` (a new tree when null) for `frame`; runs on the render thread
    /// while the GUI thread waits.
    QSGNode *update(QSGNode *oldNode, QQuickWindow *window, const MapFrame &frame);

    /// Set when the camera, the size or the own position changed: everything placed is placed again.
    bool cameraDirty = true;
    /// How many marker and line nodes were (re)built so far.
    std::atomic<int> markerNodeBuilds{0};
    std::atomic<int> lineImageBuilds{0};

private:
    const MapIconStore &m_icons;
    MapOverlayStore &m_overlay;
};

} // namespace plugins::map_view
