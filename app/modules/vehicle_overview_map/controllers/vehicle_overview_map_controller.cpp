/*
 * Loads the shop's vehicles and turns them into map markers. The map's creation starts the first
 * load, since the reply also moves the camera and updateCamera needs the map controller kept by
 * onMapCreated. A usable reply replaces the vehicles, then the markers derived from them, then
 * aims the camera at the first vehicle; an unusable one changes nothing.
 */
#include "modules/vehicle_overview_map/controllers/vehicle_overview_map_controller.h"

#include "map_view/client/map_view_controller.h"
#include "pagekit/container.h"
#include "pagekit/navigator.h"
#include "services/user_service.h"
#include "utils/http_util.h"

namespace app {

using plugins::map_view::CameraPosition;
using plugins::map_view::LatLng;
using plugins::map_view::MapBitmap;
using plugins::map_view::MapMarker;

VehicleOverviewMapController::VehicleOverviewMapController(QObject *parent)
    : Controller(parent)
{
    // The name is settled here because the shopName property is CONSTANT and has no change signal.
    // A missing service, a missing name and an empty name all end in the same default.
    if (const auto users = pagekit::Container::instance().find<UserService>())
        m_shopName = users->currentUser().shopName.value_or(QString());
    if (m_shopName.isEmpty())
        m_shopName = QStringLiteral("门店名称");
}

void VehicleOverviewMapController::onMapCreated(plugins::map_view::MapViewController *map)
{
    if (isClosed())
        return;
    m_map = map;
    getData(true);
}

void VehicleOverviewMapController::getData(bool useLoading)
{
    HttpUtil::create()->get(
        kPath, {}, this,
        [this](const HttpUtil::Reply &reply) {
            auto vehicles = TenantVehicles::of(reply);
            if (!vehicles)
                return;
            m_vehicles = std::move(*vehicles);
            // Emitted before the markers are rebuilt, so a slot reading markers() here still gets
            // the earlier list.
            Q_EMIT vehiclesChanged();
            m_markers = markersFor(m_vehicles);
            Q_EMIT markersChanged();
            // A first vehicle without a location leaves the camera where it is.
            if (!m_vehicles.isEmpty() && m_vehicles.first().location)
                updateCamera(*m_vehicles.first().location);
        },
        useLoading);
}

void VehicleOverviewMapController::back()
{
    pagekit::Navigator::instance().back();
}

void VehicleOverviewMapController::updateCamera(const Location &location)
{
    if (!m_map)
        return;
    CameraPosition position;
    position.target = LatLng(location.lat.value_or(0), location.lng.value_or(0));
    position.zoom = kCameraZoom;
    m_map->moveCamera(position, true);
}

QString VehicleOverviewMapController::iconFor(std::optional<qint64> workingState)
{
    // A missing state counts as 0 and so takes the default picture.
    switch (workingState.value_or(0)) {
    case 1:
        return QStringLiteral("assets/images/v_marker_free.png");
    case 4:
        return QStringLiteral("assets/images/v_marker_delivering.png");
    case 5:
        return QStringLiteral("assets/images/v_marker_return.png");
    default:
        return QStringLiteral("assets/images/vehicle_marker.png");
    }
}

QList<MapMarker> VehicleOverviewMapController::markersFor(const QList<VehicleModel> &vehicles)
{
    QList<MapMarker> markers;
    for (const VehicleModel &vehicle : vehicles) {
        if (!vehicle.location)
            continue;
        MapMarker marker;
        // The suffix is the number of markers made so far, which keeps ids distinct when vehicle
        // ids repeat or are missing. Two placed vehicles with id 7 and an unplaced one between
        // them give "vehicle-7-0" and "vehicle-7-1".
        marker.id = QStringLiteral("vehicle-%1-%2").arg(vehicle.id.value_or(0)).arg(markers.size());
        marker.position = LatLng(vehicle.location->lat.value_or(0), vehicle.location->lng.value_or(0));
        marker.icon = MapBitmap::fromAsset(iconFor(vehicle.workingState));
        marker.anchor = {0.5, 0.5};
        marker.title = vehicle.name.value_or(QString());
        markers.append(marker);
    }
    return markers;
}

void VehicleOverviewMapController::onClose()
{
    // The QPointer is null if the map controller was destroyed first, and then there is nothing to
    // dispose.
    if (m_map)
        m_map->dispose();
    m_map = nullptr;
}

} // namespace app
