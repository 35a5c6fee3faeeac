#pragma once

#include "data/models/order_models.h"
#include "map_view/client/map_types.h"
#include "pagekit/controller.h"
#include "utils/staff_map_kit.h"

#include <QPointer>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

namespace plugins::map_view {
class MapViewController;
}

namespace app {

/// The vehicle location map: one position with a marker; when the page may modify it, the
/// marker follows the map's centre while the user pans. Nothing is loaded, saved or returned.
class VehicleLocationMapController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    Q_PROPERTY(QVariant markers READ markersValue NOTIFY markersChanged)
    Q_PROPERTY(bool mask READ mask NOTIFY maskChanged)
public:
    static constexpr double kFallbackLat = 39.909187;
    static constexpr double kFallbackLng = 116.397451;
    static constexpr double kZoom = 18;
    static inline const QString kMarkerId = QStringLiteral("location");

    explicit VehicleLocationMapController(QObject *parent = nullptr);

    [[nodiscard]] const QList<plugins::map_view::MapMarker> &markerList() const { return m_markers; }
    [[nodiscard]] QVariant markersValue() const { return QVariant::fromValue(m_markers); }
    [[nodiscard]] bool mask() const { return m_mask.masked(); }
    [[nodiscard]] const std::optional<Location> &location() const { return m_location; }
    [[nodiscard]] bool canModify() const { return m_canModify; }
    /// Where the camera goes: the location (or the fallback point) at zoom 18.
    [[nodiscard]] plugins::map_view::CameraPosition camera() const;

    /// The map view reported its creation with its controller.
    Q_INVOKABLE void onMapCreated(QObject *mapController);
    /// The map's camera moved: {target: {latitude, longitude}, zoom, ...} as the map view reports.
    Q_INVOKABLE void onCameraMoved(const QVariant &position);
    Q_INVOKABLE void back() const;

    /// The arguments (tests that make the controller themselves).
    void setArguments(std::optional<Location> location, bool canModify);

Q_SIGNALS:
    void markersChanged();
    void maskChanged();

protected:
    void onInit() override;
    void onClose() override;

private:
    void addMarker();
    void publish(const plugins::map_view::LatLng &at, bool draggable);

    std::optional<Location> m_location;
    bool m_canModify = false;
    QList<plugins::map_view::MapMarker> m_markers;
    QPointer<plugins::map_view::MapViewController> m_map;
    staffmap::MapMask m_mask;
};

} // namespace app
