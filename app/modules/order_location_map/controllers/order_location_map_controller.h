#pragma once

#include "map_view/client/map_view_controller.h"
#include "pagekit/controller.h"

#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace app {

/// "位置详情": where the order was finished (or its own location) and where it is to be
/// delivered, as markers joined by a line, the camera on the delivery location.
class OrderLocationMapController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    Q_PROPERTY(bool showMask READ showMask NOTIFY showMaskChanged)
    Q_PROPERTY(QList<plugins::map_view::MapMarker> markers READ markers NOTIFY markersChanged)
    Q_PROPERTY(QMap<QString, plugins::map_view::MapPolyline> polylines READ polylines NOTIFY polylinesChanged)
public:
    static constexpr int kMaskDelayMs = 500;
    static constexpr double kZoom = 18;
    /// Where the camera goes without a delivery location.
    static inline const plugins::map_view::LatLng kDefaultCentre{39.909187, 116.397451};
    static inline const QString kLineId = QStringLiteral("route");
    static constexpr double kLineWidth = 7;

    [[nodiscard]] bool showMask() const { return m_showMask; }
    [[nodiscard]] QList<plugins::map_view::MapMarker> markers() const { return m_markers; }
    [[nodiscard]] QMap<QString, plugins::map_view::MapPolyline> polylines() const { return m_polylines; }

    Q_INVOKABLE void onMapCreated(plugins::map_view::MapViewController *map);
    Q_INVOKABLE void back();

    /// The line's points: the finished position (else the order's location), then the delivery
    /// location, each when present.
    [[nodiscard]] QList<plugins::map_view::LatLng> createPoints() const;

Q_SIGNALS:
    void showMaskChanged();
    void markersChanged();
    void polylinesChanged();

protected:
    void onInit() override;
    void onClose() override;

private:
    void addMarker();
    void addPolylines();
    void updateCamera();

    std::optional<plugins::map_view::LatLng> m_location;
    std::optional<plugins::map_view::LatLng> m_finishedLocation;
    std::optional<plugins::map_view::LatLng> m_finalLocation;
    QPointer<plugins::map_view::MapViewController> m_map;
    bool m_showMask = true;
    QList<plugins::map_view::MapMarker> m_markers;
    QMap<QString, plugins::map_view::MapPolyline> m_polylines;
    QTimer m_maskTimer;
};

} // namespace app
