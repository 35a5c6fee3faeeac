/*
 * Shows one stored position on a map and, where the page may modify it, keeps a draggable marker
 * on the camera's centre. onInit stores the arguments that onMapCreated later uses to place the
 * first marker and move the camera; after that, camera reports drive the marker through
 * onCameraMoved. Both paths end in publish, which replaces the whole marker list, so it holds at
 * most one marker.
 */
#include "modules/vehicle_location_map/controllers/vehicle_location_map_controller.h"

#include "map_view/client/map_view_controller.h"
#include "pagekit/navigator.h"

namespace app {

using plugins::map_view::CameraPosition;
using plugins::map_view::LatLng;
using plugins::map_view::MapBitmap;
using plugins::map_view::MapMarker;

VehicleLocationMapController::VehicleLocationMapController(QObject *parent)
    : Controller(parent)
{
    connect(&m_mask, &staffmap::MapMask::maskedChanged, this, &VehicleLocationMapController::maskChanged);
}

void VehicleLocationMapController::onInit()
{
    const QVariantMap arguments = pagekit::Navigator::instance().arguments();
    const QVariant location = arguments.value(QStringLiteral("location"));
    // A missing argument or one of another type becomes nullopt, and a missing canModify reads as
    // false.
    setArguments(location.canConvert<Location>() && !location.isNull() ? std::optional(location.value<Location>())
                                                                       : std::nullopt,
                 arguments.value(QStringLiteral("canModify")).toBool());
}

void VehicleLocationMapController::onClose()
{
    m_mask.stop();
}

void VehicleLocationMapController::setArguments(std::optional<Location> location, bool canModify)
{
    // A location lacking either coordinate is stored as none, so camera() and addMarker() can
    // dereference lat and lng after checking m_location alone.
    m_location = location && location->lat && location->lng ? location : std::nullopt;
    m_canModify = canModify;
}

CameraPosition VehicleLocationMapController::camera() const
{
    CameraPosition camera;
    camera.zoom = kZoom;
    camera.target = m_location ? LatLng(*m_location->lat, *m_location->lng) : LatLng(kFallbackLat, kFallbackLng);
    return camera;
}

void VehicleLocationMapController::publish(const LatLng &at, bool draggable)
{
    MapMarker marker;
    marker.id = kMarkerId;
    marker.position = at;
    marker.icon = MapBitmap::fromAsset(QStringLiteral("assets/public/marker.png"));
    marker.anchor = {0.5, 1.0};
    marker.draggable = draggable;
    m_markers = {marker};
    Q_EMIT markersChanged();
}

void VehicleLocationMapController::addMarker()
{
    m_markers.clear();
    Q_EMIT markersChanged();
    if (m_location)
        publish(LatLng(*m_location->lat, *m_location->lng), false);
}

void VehicleLocationMapController::onMapCreated(QObject *mapController)
{
    if (isClosed())
        return;
    // An object of another type casts to null: the mask is still lifted and the marker still
    // placed, only the camera move is skipped.
    m_map = qobject_cast<plugins::map_view::MapViewController *>(mapController);
    m_mask.liftLater();
    addMarker();
    if (m_map)
        m_map->moveCamera(camera(), true);
}

void VehicleLocationMapController::onCameraMoved(const QVariant &position)
{
    if (!m_canModify || isClosed())
        return;
    m_markers.clear();
    // Without a stored location, panning creates no marker, even on a page that may modify it.
    if (!m_location) {
        Q_EMIT markersChanged();
        return;
    }
    // The stored location stays; only the marker follows the centre.
    const QVariantMap target = position.toMap().value(QStringLiteral("target")).toMap();
    publish(LatLng(target.value(QStringLiteral("latitude")).toDouble(),
                   target.value(QStringLiteral("longitude")).toDouble()),
            true);
}

void VehicleLocationMapController::back() const
{
    if (!isClosed())
        pagekit::Navigator::instance().back();
}

} // namespace app
