#pragma once

#include "data/models/order_models.h"
#include "map_view/client/map_view_controller.h"
#include "pagekit/controller.h"

#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace app {

/// Receiver location correction: the map opens on the order's receiver location with a pin in
/// the middle; dragging the map moves the pin; confirming sends the point under the pin. The page
/// closes with true once the server took the point.
class CorrectLocationController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// At most the one pin.
    Q_PROPERTY(QList<plugins::map_view::MapMarker> markers READ markers NOTIFY markersChanged)
    /// A plain cover hides the map while true.
    Q_PROPERTY(bool showMask READ showMask NOTIFY showMaskChanged)
public:
    static inline const QString kUpdateLocationPath = QStringLiteral("/order/update_location");
    static inline const QString kPinId = QStringLiteral("pin");
    static constexpr int kMaskDelayMs = 500;
    static constexpr int kPinResetDelayMs = 800;
    static constexpr double kInitialZoom = 14;
    static constexpr int kRenderFps = 60;

    [[nodiscard]] QList<plugins::map_view::MapMarker> markers() const { return m_markers; }
    [[nodiscard]] bool showMask() const { return m_showMask; }
    [[nodiscard]] plugins::map_view::LatLng selectedLatLng() const { return m_selected; }
    [[nodiscard]] std::optional<double> lastZoom() const { return m_lastZoom; }
    [[nodiscard]] plugins::map_view::MapViewController *mapController() const { return m_map; }

    Q_INVOKABLE void onMapCreated(plugins::map_view::MapViewController *map);
    void onCameraMoved(const plugins::map_view::CameraPosition &position);
    void onCameraMovedEnd(const plugins::map_view::CameraPosition &position);
    /// The map view's camera callbacks as QML hands them over.
    Q_INVOKABLE void cameraMoved(const QVariant &position) { onCameraMoved(cameraPositionOf(position)); }
    Q_INVOKABLE void cameraMoveEnded(const QVariant &position) { onCameraMovedEnd(cameraPositionOf(position)); }
    static plugins::map_view::CameraPosition cameraPositionOf(const QVariant &position);
    /// Asks first, then sends the point under the pin.
    Q_INVOKABLE void submitLocation();
    Q_INVOKABLE void back();

    /// "lat,lng", each the shortest decimal that reads back as the same double (".0" on whole
    /// numbers).
    static QString locationData(const plugins::map_view::LatLng &point);
    static QString shortestDecimal(double value);

Q_SIGNALS:
    void markersChanged();
    void showMaskChanged();

protected:
    void onInit() override;
    void onClose() override;

private:
    void showMapMaskView();
    void updateCamera();
    void addMarker();
    void setPinAt(const plugins::map_view::LatLng &point);
    void sendLocation();

    plugins::map_view::LatLng m_location;
    TaskModel m_task;
    plugins::map_view::LatLng m_selected;
    QPointer<plugins::map_view::MapViewController> m_map;
    QList<plugins::map_view::MapMarker> m_markers;
    bool m_showMask = true;
    std::optional<double> m_lastZoom;
    QTimer m_maskTimer;
    QTimer m_pinTimer;
};

} // namespace app
