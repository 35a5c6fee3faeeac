#pragma once

#include "data/models/trip_history_models.h"
#include "map_view/client/map_types.h"
#include "map_view/client/map_view_controller.h"
#include "pagekit/controller.h"
#include "utils/http_util.h"

#include <QJsonArray>
#include <QPointer>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>
#include <utility>

namespace app {

/// Controller of the trip detail: one trip's route segment by segment on the map, with the
/// segment's two stops as bubbles, under the trip's timeline. Stop 0 is the plan's starting
/// point, stops 1…k its stations; segment n runs from stop n − 1 to stop n and is "seq" n − 1 on
/// the server. A route reply is applied only while its segment is still the selected one.
class TravelDetailController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// The vehicle's name and "-行程详情".
    Q_PROPERTY(QString title READ title NOTIFY vehicleChanged)
    /// The record's status (−1 when it has none).
    Q_PROPERTY(int recordStatus READ recordStatus CONSTANT)
    /// The status text of the record as on the trip records page, and its colour.
    Q_PROPERTY(QString statusText READ statusText CONSTANT)
    Q_PROPERTY(QString statusColor READ statusColor CONSTANT)
    Q_PROPERTY(QList<plugins::map_view::MapMarker> markers READ markers NOTIFY markersChanged)
    Q_PROPERTY(QMap<QString, plugins::map_view::MapPolyline> polylines READ polylines NOTIFY polylinesChanged)
    /// The timeline rows as maps: {name, clickAble, isFirst, isLast, leftTexts: [..],
    /// rightText1, rightText1_extra, rightText1_extra_more, rightText2 (absent: undefined),
    /// smsUsers: [{name, phone}]}.
    Q_PROPERTY(QVariantList timeline READ timelineQml NOTIFY timelineChanged)
    Q_PROPERTY(int selectedSegment READ selectedSegment NOTIFY selectedSegmentChanged)
    Q_PROPERTY(double sheetExtent READ sheetExtent WRITE setSheetExtent NOTIFY sheetExtentChanged)
public:
    static inline const QString kInfoPath = QStringLiteral("/veh_manager/get_history_record_info");
    static inline const QString kRoutingPath = QStringLiteral("/veh_manager/get_history_record_routing");
    static constexpr double kDefaultZoom = 15;
    static constexpr int kMarkerZIndex = 999;
    static constexpr double kLineWidth = 7;
    static inline const QString kTexture = QStringLiteral("assets/public/texture.png");

    explicit TravelDetailController(QObject *parent = nullptr);

    [[nodiscard]] const Record &record() const { return m_record; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] int recordStatus() const { return int(m_record.status.value_or(-1)); }
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] QString statusColor() const;
    [[nodiscard]] const Vehicle &vehicle() const { return m_vehicle; }
    [[nodiscard]] const PlanInfo &plan() const { return m_plan; }
    [[nodiscard]] QList<plugins::map_view::MapMarker> markers() const { return m_markers; }
    [[nodiscard]] QMap<QString, plugins::map_view::MapPolyline> polylines() const { return m_polylines; }
    [[nodiscard]] const QList<TravelTimeLineViewModel> &timeline() const { return m_timeline; }
    [[nodiscard]] QVariantList timelineQml() const;
    [[nodiscard]] int selectedSegment() const { return m_selectedSegment; }
    [[nodiscard]] double sheetExtent() const { return m_sheetExtent; }
    void setSheetExtent(double extent);
    [[nodiscard]] plugins::map_view::MapViewController *mapController() const { return m_map; }

    Q_INVOKABLE void onMapCreated(plugins::map_view::MapViewController *map);
    /// The detail, then the selected segment's route (whatever the detail brought).
    void getDataAll(std::function<void()> done = {});
    void getData(std::function<void()> done = {});
    void getsHistoryRoute(std::function<void()> done = {});
    /// Takes the routing reply of `segment`: draws it only while that segment is selected.
    void applyRoute(int segment, const HttpUtil::Reply &reply);
    /// Moves the camera to `lat`, `lng` at `zoom`, the target lowered by 0.00013 × pixel ratio ×
    /// zoom degrees so that the point shows above the sheet.
    void updateCamera(double lat, double lng, double zoom = kDefaultZoom);
    void setupTimeLine();
    /// A tap on timeline row `row`: a selectable row selects its segment and loads its route.
    Q_INVOKABLE void tapRow(int row);
    /// A tap on a receiver: asks to call "name: phone".
    Q_INVOKABLE void callReceiver(const QString &name, const QString &phone);
    Q_INVOKABLE void back();

    /// Metres between two points on the earth (haversine, radius 6,371,000 m).
    [[nodiscard]] static double calculateDistance(double lat1, double lng1, double lat2, double lng2);
    /// The camera zoom that shows two stops `metres` apart.
    [[nodiscard]] static double zoomForDistance(double metres);
    /// The camera latitude for showing `lat` at `zoom` on a screen of pixel ratio `ratio`.
    [[nodiscard]] static double cameraLatitude(double lat, double zoom, double ratio);
    /// The two stops of segment `segment` (1: starting point → first stop); none when the plan
    /// lacks one of them or either lacks a coordinate.
    [[nodiscard]] static std::optional<std::pair<StationInfo, StationInfo>> segmentStops(const PlanInfo &plan,
                                                                                         int segment);
    /// The timeline rows of a plan; `status` is the record's.
    [[nodiscard]] static QList<TravelTimeLineViewModel> timelineRows(const PlanInfo &plan, int status);
    /// The route lines of a routing reply's "points" (one per piece).
    [[nodiscard]] static QMap<QString, plugins::map_view::MapPolyline> routeLines(const QJsonArray &pieces);

Q_SIGNALS:
    void vehicleChanged();
    void markersChanged();
    void polylinesChanged();
    void timelineChanged();
    void selectedSegmentChanged();
    void sheetExtentChanged();
    /// A route reply was applied (its lines are set); for tests and benchmarks.
    void routeApplied(int segment);

protected:
    void onInit() override;

private:
    void placeMarkers(const StationInfo &first, const StationInfo &second);

    Record m_record;
    QPointer<plugins::map_view::MapViewController> m_map;
    QList<plugins::map_view::MapMarker> m_markers;
    QMap<QString, plugins::map_view::MapPolyline> m_polylines;
    TravelInfoRs m_detail;
    PlanInfo m_plan;
    QList<TravelTimeLineViewModel> m_timeline;
    Vehicle m_vehicle;
    double m_sheetExtent = 0;
    int m_selectedSegment = 1;
    /// Counts applied route replies; bubble images of an older one are dropped.
    quint64 m_markerGeneration = 0;
};

} // namespace app
