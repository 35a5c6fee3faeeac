#pragma once

#include "data/models/vehicle_models.h"
#include "map_view/client/map_types.h"
#include "map_view/client/map_view_controller.h"
#include "modules/common/tenant_vehicles.h"
#include "pagekit/controller.h"

#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// Controller of the map of all the shop's vehicles: one marker per placed vehicle, its icon by
/// working state; loaded when the map exists and on the refresh button, each load bringing the
/// camera to the first vehicle.
class VehicleOverviewMapController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    Q_PROPERTY(QList<plugins::map_view::MapMarker> markers READ markers NOTIFY markersChanged)
    Q_PROPERTY(int count READ count NOTIFY vehiclesChanged)
    /// The user's shop, "门店名称" when the user has none.
    Q_PROPERTY(QString shopName READ shopName CONSTANT)
public:
    static inline const QString kPath = TenantVehicles::kPath;
    static constexpr double kCameraZoom = 12;

    explicit VehicleOverviewMapController(QObject *parent = nullptr);

    [[nodiscard]] QList<plugins::map_view::MapMarker> markers() const { return m_markers; }
    [[nodiscard]] QList<VehicleModel> vehicles() const { return m_vehicles; }
    [[nodiscard]] int count() const { return int(m_vehicles.size()); }
    [[nodiscard]] QString shopName() const { return m_shopName; }
    [[nodiscard]] plugins::map_view::MapViewController *mapController() const { return m_map; }

    /// The map view exists: keep its controller and load with the overlay.
    Q_INVOKABLE void onMapCreated(plugins::map_view::MapViewController *map);
    /// The phone's own position: only the map's own layer follows it.
    Q_INVOKABLE void onLocationChanged(const QVariant &) {}
    /// GET the shop's vehicles; a reply with status 0 replaces the vehicles and the markers and
    /// brings the camera to the first vehicle; anything else keeps everything.
    Q_INVOKABLE void getData(bool useLoading = true);
    /// The back arrow: closes the page.
    Q_INVOKABLE void back();
    /// Moves the camera, animated, to `location` at zoom 12 (nothing before the map exists).
    void updateCamera(const Location &location);

    /// The marker picture of a working state: 1, 4 and 5 their own, any other (or none) the
    /// resting one.
    [[nodiscard]] static QString iconFor(std::optional<qint64> workingState);
    /// One marker per vehicle that has a location, in list order; a missing coordinate counts 0.
    [[nodiscard]] static QList<plugins::map_view::MapMarker> markersFor(const QList<VehicleModel> &vehicles);

Q_SIGNALS:
    void markersChanged();
    void vehiclesChanged();

protected:
    /// Releases the map view.
    void onClose() override;

private:
    QPointer<plugins::map_view::MapViewController> m_map;
    QList<VehicleModel> m_vehicles;
    QList<plugins::map_view::MapMarker> m_markers;
    QString m_shopName;
};

} // namespace app
