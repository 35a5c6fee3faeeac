/*
 * Keeps the markers and lines that show one person, the mission plan and a line to the plan's
 * first point on a map. fetchDetail() requests the person, replaces the drawing and moves the
 * camera; loadPlan() then requests the plan and adds to that drawing. Both replies and the label
 * images, which are delivered through callbacks, carry the generation number of their fetch, so
 * results of a superseded fetch or a closed page are dropped. Tapping an order marker stands
 * outside this chain: it requests the order and opens its page.
 */
#include "modules/common/worker_map_controller.h"

#include "map_view/client/map_view_controller.h"
#include "pagekit/guarded.h"
#include "utils/http_util.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"
#include "utils/ui_util.h"

#include <QJsonObject>

namespace app {

using plugins::map_view::CameraPosition;
using plugins::map_view::LatLng;
using plugins::map_view::MapBitmap;
using plugins::map_view::MapMarker;
using plugins::map_view::MapPolyline;

namespace {

// The optionals are tested, not the numbers, so a coordinate of 0 is valid while a location with
// only one of the two counts as none.
std::optional<LatLng> latLngOf(const std::optional<Location> &location)
{
    if (!location || !location->lat || !location->lng)
        return std::nullopt;
    return LatLng(*location->lat, *location->lng);
}

} // namespace

WorkerMapController::WorkerMapController(QString argumentKey, bool followsDispatchWindow, QObject *parent)
    : WorkerDetailController(std::move(argumentKey), followsDispatchWindow, parent)
    , m_runImage(staffmap::defaultImageTaskRunner())
{
    connect(&m_mask, &staffmap::MapMask::maskedChanged, this, &WorkerMapController::maskChanged);
}

void WorkerMapController::onReady()
{
    // The request sends the id of the record that the base class's onInit() takes from the page
    // arguments, so that step has to come first.
    fetchDetail();
}

void WorkerMapController::onClose()
{
    WorkerDetailController::onClose();
    m_mask.stop();
    // Plan replies and images still under way fail isCurrent() from here on and add nothing to the
    // closed page.
    m_generation.invalidate();
}

// Types 2 and 3 share the orange picture, and every type not named here gets the blue one, so
// there is a background for unknown codes too.
QString WorkerMapController::backgroundOf(qint64 scheduleType)
{
    if (scheduleType == 2 || scheduleType == 3)
        return QStringLiteral("assets/public/orange_marker_bg.png");
    if (scheduleType == 4)
        return QStringLiteral("assets/public/green_marker_bg.png");
    return QStringLiteral("assets/public/blue_marker_bg.png");
}

qreal WorkerMapController::pixelRatio() const
{
    return m_pixelRatio.value_or(UIUtil::devicePixelRatio());
}

QString WorkerMapController::personTitle() const
{
    return worker()->name.value_or(QString());
}

// Callers treat a point without both coordinates as one that cannot be drawn: addPlanLine() skips
// it, drawApproach() gives up.
std::optional<LatLng> WorkerMapController::pointOf(const MissionPlan &point)
{
    if (!point.lat || !point.lon)
        return std::nullopt;
    return LatLng(*point.lat, *point.lon);
}

// Empties only what is drawn. m_plan and m_position stay, which is why an approach line can still
// appear after a failed plan request.
void WorkerMapController::clearMap()
{
    m_markers.clear();
    m_polylines.clear();
    Q_EMIT markersChanged();
    Q_EMIT polylinesChanged();
}

// Markers are appended without a look at their ids, so a redraw needs clearMap() first or the
// person would appear twice.
void WorkerMapController::addMarker(MapMarker marker)
{
    m_markers.append(std::move(marker));
    Q_EMIT markersChanged();
}

void WorkerMapController::addPolyline(MapPolyline line)
{
    // The key is copied out first so that it does not depend on the line once that is moved.
    const QString id = line.id;
    m_polylines.insert(id, std::move(line));
    Q_EMIT polylinesChanged();
}

void WorkerMapController::fetchDetail()
{
    if (!isLive())
        return;
    // A new number makes the replies and images of earlier fetches stale, so two quick reloads
    // cannot mix their drawings. The plan request and the labels reuse this number because they
    // belong to the same fetch.
    const int generation = m_generation.next();
    HttpUtil::create()->post(kUserDetailPath, QVariantMap{{QStringLiteral("userId"), worker()->id.value_or(0)}}, this,
                             [this, generation](const HttpUtil::Reply &reply) {
                                 if (!isCurrent(generation) || !HttpUtil::succeeded(reply))
                                     return;
                                 const QJsonValue location = reply->value(QStringLiteral("location"));
                                 // An absent or null location can leave the map untouched,
                                 // depending on clearsWithoutLocation(). A location that is there
                                 // but lacks a coordinate always clears the map and then stops
                                 // before the marker.
                                 const bool hasLocation = !location.isUndefined() && !location.isNull();
                                 // Called before the early return below, so the detail is handed
                                 // over even when the map keeps its old drawing.
                                 takeDetail(*reply);
                                 if (!hasLocation && !clearsWithoutLocation())
                                     return; // the map stays as it was
                                 m_position = hasLocation
                                                  ? std::optional<Location>(Location::fromJson(location.toObject()))
                                                  : std::nullopt;
                                 // Clearing waits until the reply is known to be usable; the old
                                 // drawing stays visible during the request and after a failed
                                 // one.
                                 clearMap();
                                 const std::optional<LatLng> where = latLngOf(m_position);
                                 if (!where)
                                     return; // no position: an empty map and no plan
                                 MapMarker person;
                                 person.id = kPersonMarkerId;
                                 person.position = *where;
                                 person.icon = MapBitmap::fromAsset(QStringLiteral("assets/public/location_icon.png"));
                                 person.anchor = {0.5, 0.5};
                                 person.title = personTitle();
                                 addMarker(std::move(person));
                                 updateCamera();
                                 loadPlan(generation);
                             },
                             {.useLoading = true});
}

void WorkerMapController::loadPlan(int generation)
{
    HttpUtil::create()->post(kMissionPlanPath, QVariantMap{{QStringLiteral("userId"), worker()->id.value_or(0)}}, this,
                             [this, generation](const HttpUtil::Reply &reply) {
                                 if (!isCurrent(generation))
                                     return;
                                 // A succeeded reply replaces the plan even when its list is
                                 // missing, since toArray() then gives an empty array and no
                                 // approach line follows. A failed reply keeps the previous plan.
                                 if (HttpUtil::succeeded(reply)) {
                                     QList<MissionPlan> plan;
                                     for (const QJsonValue &entry :
                                          reply->value(QStringLiteral("missionPlanVOS")).toArray())
                                         plan.append(MissionPlan::fromJson(entry.toObject()));
                                     // Stored before any drawing because addPlanLine() and
                                     // drawApproach() read the plan from the member.
                                     m_plan = std::move(plan);
                                     drawPlan(generation);
                                 }
                                 // Whatever the plan request gave: the line to the first point of the plan as it
                                 // stands.
                                 drawApproach(generation);
                             },
                             {.useLoading = true});
}

void WorkerMapController::drawApproach(int generation)
{
    const std::optional<LatLng> from = latLngOf(m_position);
    if (m_plan.isEmpty() || !from)
        return;
    // Only the first entry counts: if it has no coordinates there is no approach line, and the
    // next entry is not tried.
    const std::optional<LatLng> to = pointOf(m_plan.first());
    if (!to)
        return;
    MapPolyline line;
    line.id = kApproachLineId;
    line.points = {*from, *to};
    line.width = kLineWidth;
    line.color = QColor::fromRgba(kApproachLineColor);
    addPolyline(std::move(line));
    // The line is added at once, while its label follows when the image is ready, placed halfway
    // between the two ends.
    addDistanceLabel(generation, QStringLiteral("approach-label"), m_plan.first().distance,
                     staffmap::midpoint(*from, *to), approachLabelAnchor());
}

void WorkerMapController::addPlanLine(qsizetype count)
{
    MapPolyline line;
    line.id = kPlanLineId;
    line.width = kLineWidth;
    line.color = QColor::fromRgba(kPlanLineColor);
    // count limits the entries looked at, not the points drawn, and a negative count means the
    // whole plan. With 5 entries, count 3 and no coordinates on the second, the line gets 2
    // points; count 10 is cut to 5.
    const qsizetype end = count < 0 ? m_plan.size() : std::min(count, m_plan.size());
    for (qsizetype i = 0; i < end; ++i) {
        if (const auto point = pointOf(m_plan.at(i)))
            line.points.append(*point);
    }
    if (!line.points.isEmpty())
        addPolyline(std::move(line));
}

// Works in two steps: draw produces the PNG bytes, then make builds the marker from them. Only the
// second step is guarded, so draw should capture plain values and not the controller.
void WorkerMapController::addImageMarker(int generation, std::function<QByteArray()> draw,
                                         std::function<MapMarker(const QByteArray &)> make)
{
    m_runImage(std::move(draw),
               pagekit::guarded(this, [this, generation, make = std::move(make)](const QByteArray &png) {
                   // The generation is checked on delivery because a new fetch may have cleared
                   // the map while the image was being drawn. An empty image adds no marker.
                   if (isCurrent(generation) && !png.isEmpty())
                       addMarker(make(png));
               }));
}

void WorkerMapController::addDistanceLabel(int generation, const QString &id, qint64 metres, const LatLng &where,
                                           QPointF anchor)
{
    const QString text = staffmap::distanceText(metres);
    // Text and ratio are computed here and captured by value, so the drawing step does not call
    // back into the controller.
    const qreal r = pixelRatio();
    addImageMarker(
        generation, [text, r] { return staffmap::distanceLabel(text, r); },
        [id, where, anchor](const QByteArray &png) {
            MapMarker label;
            label.id = id;
            label.position = where;
            label.icon = MapBitmap::fromPngBytes(png);
            label.anchor = anchor;
            return label;
        });
}

QImage WorkerMapController::background(const QString &asset, int width) const
{
    return UIUtil::getImage(asset, width, pixelRatio());
}

// The order id is bound when the marker is made; a marker without one still gets a callback, which
// onTapOrderMarker() ignores.
std::function<void()> WorkerMapController::orderTap(std::optional<qint64> orderId)
{
    return pagekit::guarded(this, [this, orderId] { onTapOrderMarker(orderId); });
}

std::optional<CameraPosition> WorkerMapController::cameraFor(const Location &location) const
{
    const std::optional<LatLng> where = latLngOf(location);
    if (!where)
        return std::nullopt;
    CameraPosition camera;
    // The target comes from cameraTarget(), which also takes the pixel ratio, so it need not be
    // the person's exact position.
    camera.target = staffmap::cameraTarget(where->latitude(), where->longitude(), pixelRatio());
    camera.zoom = staffmap::kCameraZoom;
    return camera;
}

void WorkerMapController::updateCamera()
{
    if (!m_map || !m_position)
        return;
    if (const auto camera = cameraFor(*m_position))
        m_map->moveCamera(*camera, true);
}

void WorkerMapController::onMapCreated(QObject *mapController)
{
    if (!isLive())
        return;
    // An object of another type casts to null: the camera is then left alone, but the mask is
    // still told to lift.
    m_map = qobject_cast<plugins::map_view::MapViewController *>(mapController);
    if (m_map)
        m_map->setRenderFps(60);
    m_mask.liftLater();
    // Whichever comes later, the map or the first position, moves the camera.
    updateCamera();
}

void WorkerMapController::onTapOrderMarker(std::optional<qint64> orderId)
{
    if (!orderId || !isLive())
        return;
    // No generation is checked here, as a reload of the map does not make the tapped order stale.
    HttpUtil::create()->post(
        kOrderDetailPath, QVariantMap{{QStringLiteral("orderId"), *orderId}}, this,
        [this](const HttpUtil::Reply &reply) {
            if (!HttpUtil::succeeded(reply))
                return;
            const QJsonObject &data = *reply;
            // Done before the navigation so that the order page does not pick up a controller
            // still registered for an earlier order.
            PageRegistry::removeController(PageRoutes::kOrderDetail);
            // Both models are read from the same reply object, so the page opens with its data and
            // the two views of the order agree.
            PageRegistry::to(PageRoutes::kOrderDetail,
                             {{QStringLiteral("taskModel"), QVariant::fromValue(TaskModel::fromJson(data))},
                              {QStringLiteral("detailModel"), QVariant::fromValue(OrderDetail::fromJson(data))}});
        },
        {.useLoading = true});
}

} // namespace app
