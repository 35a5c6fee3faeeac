/*
 * Turns up to three positions from the navigation arguments into markers, one line and a camera
 * position for a map. Nothing is drawn in onInit: it stores the positions, and onMapCreated builds
 * the rest once the map exists. Markers and line reach the view through change signals, while the
 * camera is moved directly on the map object. A finished position takes precedence over the
 * order's own location in both the markers and the line, so the two agree.
 */
#include "modules/order_location_map/controllers/order_location_map_controller.h"

#include "app_theme.h"
#include "modules/common/map_location_args.h"
#include "pagekit/navigator.h"

namespace app {

using plugins::map_view::CameraPosition;
using plugins::map_view::LatLng;
using plugins::map_view::MapBitmap;
using plugins::map_view::MapMarker;
using plugins::map_view::MapPolyline;

void OrderLocationMapController::onInit()
{
    const QVariantMap arguments = pagekit::Navigator::instance().arguments();
    m_location = latLngArgument(arguments.value(QStringLiteral("location")));
    m_finishedLocation = latLngArgument(arguments.value(QStringLiteral("finishedLocation")));
    m_finalLocation = latLngArgument(arguments.value(QStringLiteral("finalLocation")));
    // Single shot, since the mask is lifted once, 500 ms after the map is created, and is not
    // shown again.
    m_maskTimer.setSingleShot(true);
    m_maskTimer.setInterval(kMaskDelayMs);
    connect(&m_maskTimer, &QTimer::timeout, this, [this] {
        m_showMask = false;
        Q_EMIT showMaskChanged();
    });
}

void OrderLocationMapController::onClose()
{
    // Keeps a pending timeout from changing the mask after the page has closed.
    m_maskTimer.stop();
}

// Ignores a null map or one that arrives after closing. m_map is set first because updateCamera
// needs it; the markers and the line do not.
void OrderLocationMapController::onMapCreated(plugins::map_view::MapViewController *map)
{
    if (isClosed() || !map)
        return;
    m_map = map;
    m_maskTimer.start();
    addMarker();
    addPolylines();
    updateCamera();
}

void OrderLocationMapController::addMarker()
{
    // Starting from an empty list keeps a second map creation from doubling the markers.
    m_markers.clear();
    if (m_finishedLocation || m_location) {
        MapMarker start;
        start.id = QStringLiteral("start");
        start.position = m_finishedLocation ? *m_finishedLocation : *m_location;
        start.icon = MapBitmap::fromAsset(m_finishedLocation ? QStringLiteral("assets/public/finished_marker.png")
                                                             : QStringLiteral("assets/public/location_icon.png"));
        // The finished icon touches its position with the middle of its bottom edge, the location
        // icon with its centre.
        start.anchor = m_finishedLocation ? QPointF(0.5, 1.0) : QPointF(0.5, 0.5);
        m_markers.append(start);
    }
    if (m_finalLocation) {
        MapMarker delivery;
        delivery.id = QStringLiteral("delivery");
        delivery.position = *m_finalLocation;
        delivery.icon = MapBitmap::fromAsset(QStringLiteral("assets/images/delivery_icon_lage.png"));
        delivery.anchor = QPointF(0.5, 1.0);
        m_markers.append(delivery);
    }
    Q_EMIT markersChanged();
}

QList<LatLng> OrderLocationMapController::createPoints() const
{
    QList<LatLng> points;
    if (m_finishedLocation)
        points.append(*m_finishedLocation);
    else if (m_location)
        points.append(*m_location);
    if (m_finalLocation)
        points.append(*m_finalLocation);
    return points;
}

// The line is stored under the fixed id kLineId, so the map holds a single entry. It is added even
// when fewer than two positions are known.
void OrderLocationMapController::addPolylines()
{
    m_polylines.clear();
    MapPolyline line;
    line.id = kLineId;
    line.points = createPoints();
    line.width = kLineWidth;
    line.color = QColor::fromRgba(AppTheme::kPrimary);
    line.geodesic = true;
    line.texture = MapBitmap::fromAsset(QStringLiteral("assets/public/texture.png"));
    m_polylines.insert(line.id, line);
    Q_EMIT polylinesChanged();
}

void OrderLocationMapController::updateCamera()
{
    // m_map is a QPointer and turns null by itself once the map object is destroyed.
    if (!m_map)
        return;
    CameraPosition position;
    position.target = m_finalLocation.value_or(kDefaultCentre);
    position.zoom = kZoom;
    position.bearing = 0;
    position.tilt = 0;
    m_map->moveCamera(position, true);
}

void OrderLocationMapController::back()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
