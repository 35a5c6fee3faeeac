#pragma once

#include "data/models/order_models.h"
#include "data/models/people_models.h"
#include "map_view/client/map_types.h"
#include "modules/common/worker_detail_controller.h"
#include "utils/staff_map_kit.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>

namespace plugins::map_view {
class MapViewController;
}

namespace app {

/// The shared half of the rider and butler detail pages with their maps: the person's position
/// from "/user/detail", the mission plan from "/shop/user/mission_plan", the marker and line
/// sets the map view shows, the mask, the camera and the order markers' tap.
///
/// Each load (fetchDetail) has its own generation: its replies and marker images are dropped
/// once a newer load began or the page closed, so a quick second refresh never doubles markers.
/// Plan points without coordinates get no marker and no vertex.
class WorkerMapController : public WorkerDetailController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// QList<MapMarker>, as the map view takes it.
    Q_PROPERTY(QVariant markers READ markersValue NOTIFY markersChanged)
    /// QMap<QString, MapPolyline> by id.
    Q_PROPERTY(QVariant polylines READ polylinesValue NOTIFY polylinesChanged)
    /// True while the white cover hides the map.
    Q_PROPERTY(bool mask READ mask NOTIFY maskChanged)
public:
    static inline const QString kUserDetailPath = QStringLiteral("/user/detail");
    static inline const QString kMissionPlanPath = QStringLiteral("/shop/user/mission_plan");
    static inline const QString kOrderDetailPath = QStringLiteral("/order/detail");
    static inline const QString kPlanLineId = QStringLiteral("plan");
    static inline const QString kApproachLineId = QStringLiteral("approach");
    static inline const QString kPersonMarkerId = QStringLiteral("person");
    static constexpr QRgb kPlanLineColor = 0xFF8EB0F5;
    static constexpr QRgb kApproachLineColor = 0xFF0855F2;
    static constexpr double kLineWidth = 7;

    /// The background of a plan point's marker by its scheduleType: 2 and 3 orange, 4 green, any
    /// other blue.
    [[nodiscard]] static QString backgroundOf(qint64 scheduleType);

    [[nodiscard]] const QList<plugins::map_view::MapMarker> &markerList() const { return m_markers; }
    [[nodiscard]] const QMap<QString, plugins::map_view::MapPolyline> &polylineMap() const { return m_polylines; }
    [[nodiscard]] QVariant markersValue() const { return QVariant::fromValue(m_markers); }
    [[nodiscard]] QVariant polylinesValue() const { return QVariant::fromValue(m_polylines); }
    [[nodiscard]] bool mask() const { return m_mask.masked(); }
    [[nodiscard]] const QList<MissionPlan> &plan() const { return m_plan; }
    [[nodiscard]] const std::optional<Location> &position() const { return m_position; }

    /// Loads the position and the plan and redraws the map; also the grab bar's refresh.
    Q_INVOKABLE void fetchDetail();
    /// The map view reported its creation with its controller (a MapViewController).
    Q_INVOKABLE void onMapCreated(QObject *mapController);
    /// An order marker's tap: "/order/detail", then the order detail page with both models.
    void onTapOrderMarker(std::optional<qint64> orderId);

    /// The map's camera target for `location` (tests).
    [[nodiscard]] std::optional<plugins::map_view::CameraPosition> cameraFor(const Location &location) const;

    /// The device pixel ratio the bitmaps are drawn at (the screen's unless set).
    [[nodiscard]] qreal pixelRatio() const;
    void setPixelRatio(qreal r) { m_pixelRatio = r; }
    /// How marker images are drawn and handed back (tests hold them back).
    void setImageTaskRunner(staffmap::ImageTaskRunner runner) { m_runImage = std::move(runner); }

Q_SIGNALS:
    void markersChanged();
    void polylinesChanged();
    void maskChanged();

protected:
    WorkerMapController(QString argumentKey, bool followsDispatchWindow, QObject *parent);

    void onReady() override;
    void onClose() override;

    /// The "/user/detail" data of a successful reply, before anything is cleared.
    virtual void takeDetail(const QJsonObject &data) { Q_UNUSED(data); }
    /// Whether a reply without "location" still clears the map (the butler's) or leaves it as
    /// it was (the rider's).
    [[nodiscard]] virtual bool clearsWithoutLocation() const = 0;
    /// The information-window title of the person's marker.
    [[nodiscard]] virtual QString personTitle() const;
    /// Draws the plan's line, markers and leg labels of load `generation`.
    virtual void drawPlan(int generation) = 0;
    /// Where the label of the line from the person to the first point is anchored.
    [[nodiscard]] virtual QPointF approachLabelAnchor() const = 0;

    [[nodiscard]] bool isCurrent(int generation) const { return isLive() && m_generation.isCurrent(generation); }
    /// A point's coordinates, or none when it lacks either.
    [[nodiscard]] static std::optional<plugins::map_view::LatLng> pointOf(const MissionPlan &point);
    void addMarker(plugins::map_view::MapMarker marker);
    void addPolyline(plugins::map_view::MapPolyline line);
    /// Draws a bitmap through the image runner and, when load `generation` is still current,
    /// adds the marker `make` builds from it.
    void addImageMarker(int generation, std::function<QByteArray()> draw,
                        std::function<plugins::map_view::MapMarker(const QByteArray &)> make);
    /// A distance label marker of `metres` at `where`, anchored at `anchor`.
    void addDistanceLabel(int generation, const QString &id, qint64 metres, const plugins::map_view::LatLng &where,
                          QPointF anchor);
    /// The plan line through the points with coordinates among the first `count` (all when -1).
    void addPlanLine(qsizetype count = -1);
    /// The background `asset` decoded `width` points wide at the pixel ratio.
    [[nodiscard]] QImage background(const QString &asset, int width) const;
    /// A tap handler that opens the order's detail while the page lives.
    [[nodiscard]] std::function<void()> orderTap(std::optional<qint64> orderId);

private:
    void clearMap();
    void updateCamera();
    void drawApproach(int generation);
    void loadPlan(int generation);

    QList<plugins::map_view::MapMarker> m_markers;
    QMap<QString, plugins::map_view::MapPolyline> m_polylines;
    QList<MissionPlan> m_plan;
    std::optional<Location> m_position;
    QPointer<plugins::map_view::MapViewController> m_map;
    staffmap::MapMask m_mask;
    staffmap::LoadGeneration m_generation;
    staffmap::ImageTaskRunner m_runImage;
    std::optional<qreal> m_pixelRatio;
};

} // namespace app
