/*
 * Shows one recorded trip as a timeline and draws the route of one selected segment on a map.
 * Creation of the map starts the loading: the detail reply fills plan, vehicle and timeline, and
 * once that request has ended the selected segment's route is fetched. A route reply sets the
 * lines, moves the camera and requests the two stop bubbles, which arrive later still. Because the
 * user can tap another row in between, the selected segment and a generation counter decide which
 * results are still current. Geometry and row building are static functions that use no controller
 * state.
 */
#include "modules/travel_detail/controllers/travel_detail_controller.h"

#include "modules/common/trip_status.h"
#include "pagekit/navigator.h"
#include "utils/common_util.h"
#include "utils/date_util.h"
#include "utils/http_util.h"
#include "widgets/map_image_util.h"
#include "utils/ui_util.h"
#include "widgets/url_util.h"

#include <QJsonObject>

#include <cmath>
#include <memory>

namespace app {

using plugins::map_view::CameraPosition;
using plugins::map_view::LatLng;
using plugins::map_view::MapBitmap;
using plugins::map_view::MapMarker;
using plugins::map_view::MapPolyline;

namespace {

constexpr double kEarthRadius = 6371000.0;

/// A departure, arrival or cancel time: empty when absent or 0.
QString timeText(const OptInt &seconds)
{
    // The cast makes the multiplication 64-bit; a present-day time in milliseconds does not fit 32
    // bits.
    return seconds && *seconds != 0 ? DateUtil::formatDateMs(qint64(*seconds) * 1000) : QString();
}

/// The texts of a starting point or stop row; `unit` follows the distance.
TravelTimeLineViewModel::Options pointTexts(const StationInfo &point, const QString &unit)
{
    TravelTimeLineViewModel::Options o;
    // A distance of zero or less gets no text; 12.5 with the unit "km" becomes "12.50km".
    if (point.distanceKm && *point.distanceKm > 0)
        o.leftText1 = QString::number(*point.distanceKm, 'f', 2) + unit;
    if (point.driveSeconds && *point.driveSeconds >= 1)
        o.leftText2 = DateUtil::formatDurationInSeconds(*point.driveSeconds);
    o.leftText3 = point.batteryConsumeText;
    // The label stays even when the time is empty, so a stop not yet left shows "出发 " alone.
    o.rightText1 = QStringLiteral("出发 ") + timeText(point.departTime);
    o.rightText1_extra = point.departType;
    o.rightText1_extra_more = point.departUserName;
    o.rightText2 = QStringLiteral("到达 ") + timeText(point.arriveTime);
    return o;
}

QVariant optionalText(const OptText &text)
{
    return text ? QVariant(*text) : QVariant();
}

} // namespace

TravelDetailController::TravelDetailController(QObject *parent)
    : Controller(parent)
{
}

void TravelDetailController::onInit()
{
    // Only the record comes with the navigation; its id is the key for both requests. Without the
    // argument, value() yields a default record.
    m_record = pagekit::Navigator::instance().arguments().value(QStringLiteral("record")).value<Record>();
}

QString TravelDetailController::title() const
{
    return CommonUtil::oneLine(m_vehicle.name) + QStringLiteral("-行程详情");
}

QString TravelDetailController::statusText() const
{
    return TripStatus::text(recordStatus());
}

QString TravelDetailController::statusColor() const
{
    return TripStatus::color(recordStatus());
}

QVariantList TravelDetailController::timelineQml() const
{
    QVariantList rows;
    rows.reserve(m_timeline.size());
    for (const TravelTimeLineViewModel &row : m_timeline) {
        QVariantList left;
        // Absent left texts are dropped and later ones move up, so a row with only a duration and
        // a battery text gives a list of two. The right texts instead keep their own keys, as
        // their places matter.
        for (const OptText &text : {row.leftText1, row.leftText2, row.leftText3}) {
            if (text)
                left.append(*text);
        }
        QVariantList users;
        for (const NotifyUser &user : row.smsUsers) {
            users.append(QVariantMap{{QStringLiteral("name"), user.name.value_or(QString()).trimmed()},
                                     {QStringLiteral("phone"), user.phone.value_or(QString())}});
        }
        rows.append(QVariantMap{{QStringLiteral("name"), row.name},
                                {QStringLiteral("clickAble"), row.clickAble},
                                {QStringLiteral("isFirst"), row.isFirst},
                                {QStringLiteral("isLast"), row.isLast},
                                {QStringLiteral("leftTexts"), left},
                                {QStringLiteral("rightText1"), optionalText(row.rightText1)},
                                {QStringLiteral("rightText1_extra"), optionalText(row.rightText1_extra)},
                                {QStringLiteral("rightText1_extra_more"), optionalText(row.rightText1_extra_more)},
                                {QStringLiteral("rightText2"), optionalText(row.rightText2)},
                                {QStringLiteral("smsUsers"), users}});
    }
    return rows;
}

void TravelDetailController::setSheetExtent(double extent)
{
    // Stopping on an unchanged extent keeps a value written back by QML from signalling again. The
    // comparison is relative, so against the initial 0 only an exact 0 counts as equal.
    if (qFuzzyCompare(m_sheetExtent, extent))
        return;
    m_sheetExtent = extent;
    Q_EMIT sheetExtentChanged();
}

void TravelDetailController::onMapCreated(plugins::map_view::MapViewController *map)
{
    // The map may become ready after the page was closed; nothing is loaded then.
    if (isClosed())
        return;
    // Stored before loading starts, because updateCamera() does nothing without a map.
    m_map = map;
    getDataAll();
}

void TravelDetailController::getDataAll(std::function<void()> done)
{
    // getData() calls its callback on failure too, so the route is requested either way. The
    // lambda is mutable so that `done` can be moved onwards, which is sound because it runs once
    // per request.
    getData([this, done = std::move(done)]() mutable { getsHistoryRoute(std::move(done)); });
}

void TravelDetailController::getData(std::function<void()> done)
{
    const QVariantMap query{{QStringLiteral("id"), m_record.id ? QVariant(*m_record.id) : QVariant()}};
    HttpUtil::create()->get(
        kInfoPath, query, this,
        [this, done = std::move(done)](const HttpUtil::Reply &reply) {
            if (HttpUtil::succeeded(reply)) {
                m_detail = TravelInfoRs::fromJson(*reply);
                // The plan and the vehicle are set before the signal and setupTimeLine(), which
                // read them.
                m_plan = m_detail.planInfo;
                m_vehicle = m_detail.vehicle.value_or(Vehicle());
                Q_EMIT vehicleChanged();
                setupTimeLine();
                // A missing coordinate counts as 0 for this move only; nothing is drawn there.
                const std::optional<StationInfo> &start = m_plan.startInfo;
                updateCamera(start ? start->lat.value_or(0) : 0, start ? start->lon.value_or(0) : 0);
            }
            if (done)
                done();
        },
        true);
}

void TravelDetailController::getsHistoryRoute(std::function<void()> done)
{
    // The segment is fixed at request time, so applyRoute() can compare it with the selection when
    // the reply arrives.
    const int segment = m_selectedSegment;
    const QVariantMap query{{QStringLiteral("id"), m_record.id ? QVariant(*m_record.id) : QVariant()},
                            {QStringLiteral("seq"), segment - 1}};
    HttpUtil::create()->get(
        kRoutingPath, query, this,
        [this, segment, done = std::move(done)](const HttpUtil::Reply &reply) {
            applyRoute(segment, reply);
            if (done)
                done();
        },
        true);
}

void TravelDetailController::applyRoute(int segment, const HttpUtil::Reply &reply)
{
    // Only the reply of the segment still selected draws; an older one is dropped.
    if (segment != m_selectedSegment)
        return;
    // A failed reply, or one without "points", keeps the present lines, markers and camera. An
    // empty "points" array still passes and clears the lines.
    if (!HttpUtil::succeeded(reply) || !reply->contains(QStringLiteral("points")))
        return;
    m_polylines = routeLines(reply->value(QStringLiteral("points")).toArray());
    Q_EMIT polylinesChanged();
    Q_EMIT routeApplied(segment);
    ++m_markerGeneration; // bubbles still being drawn for an earlier reply are stale now
    // The lines above need nothing from the plan, whereas camera and bubbles need both stops.
    // segmentStops() returns a pair only with all four coordinates present, so they are
    // dereferenced unchecked from here on.
    if (const auto stops = segmentStops(m_plan, segment)) {
        const auto &[first, second] = *stops;
        const double lat = (*first.lat + *second.lat) / 2;
        const double lng = (*first.lon + *second.lon) / 2;
        // The camera aims at the midpoint of the two stops, zoomed by their distance: stops 2,500
        // m apart give zoom 14.5.
        updateCamera(lat, lng, zoomForDistance(calculateDistance(*first.lat, *first.lon, *second.lat, *second.lon)));
        placeMarkers(first, second);
    }
}

// Both stops must have a latitude and a longitude; the caller gets them from segmentStops(), which
// checks this.
void TravelDetailController::placeMarkers(const StationInfo &first, const StationInfo &second)
{
    const QList<CustomMarkerViewModel> bubbles{
        {QColor::fromRgba(0xFF0DC56E), QStringLiteral("始"), first.name.value_or(QString()), std::nullopt,
         QColor::fromRgba(0xFF999999)},
        {QColor::fromRgba(0xFFFF9800), QStringLiteral("站"), second.name.value_or(QString()), std::nullopt,
         QColor::fromRgba(0xFF999999)}};
    // The images arrive in a later callback, so the generation and both positions are captured now
    // instead of being read from members that may have changed by then.
    const quint64 generation = m_markerGeneration;
    const LatLng from(*first.lat, *first.lon);
    const LatLng to(*second.lat, *second.lon);
    MapImageUtil::getImagesWithConfig(bubbles, this, [this, generation, from, to](const auto &pngs) {
        // Images are dropped when the page has closed, a newer route was applied, or there are not
        // exactly the two that the loop below indexes.
        if (isClosed() || generation != m_markerGeneration || !pngs || pngs->size() != 2)
            return;
        QList<MapMarker> markers;
        const LatLng positions[] = {from, to};
        const QString ids[] = {QStringLiteral("segmentStart"), QStringLiteral("segmentEnd")};
        for (int i = 0; i < 2; ++i) {
            MapMarker marker;
            marker.id = ids[i];
            marker.position = positions[i];
            marker.icon = MapBitmap::fromPngBytes(pngs->at(i));
            marker.anchor = QPointF(0.5, 1.0);
            marker.zIndex = kMarkerZIndex;
            markers.append(marker);
        }
        // Both markers replace the old pair in one step, so the map is not notified with only one
        // of them set.
        m_markers = markers;
        Q_EMIT markersChanged();
    });
}

void TravelDetailController::updateCamera(double lat, double lng, double zoom)
{
    // The pointer is a QPointer, so it is null before the map is created and again after the map
    // is destroyed; moves at those times are ignored.
    if (!m_map)
        return;
    CameraPosition position;
    position.target = LatLng(cameraLatitude(lat, zoom, UIUtil::devicePixelRatio()), lng);
    position.zoom = zoom;
    // North stays up, which the shifted target relies on: aiming further south moves the point
    // towards the top of the screen.
    position.bearing = 0;
    position.tilt = 0;
    m_map->moveCamera(position, true);
}

void TravelDetailController::setupTimeLine()
{
    m_timeline = timelineRows(m_plan, recordStatus());
    Q_EMIT timelineChanged();
}

void TravelDetailController::tapRow(int row)
{
    if (row < 0 || row >= m_timeline.size() || !m_timeline.at(row).clickAble)
        return;
    // The row number doubles as the segment number, relying on timelineRows() putting the set-up
    // row at 0 and the starting point at 1. A tap on row 2, the first station, thus selects
    // segment 2, from stop 1 to stop 2. Changing the leading rows means changing this mapping.
    m_selectedSegment = row;
    Q_EMIT selectedSegmentChanged();
    // The selection is already updated here, as getsHistoryRoute() reads the segment from it.
    // Tapping the selected row again reloads its route.
    getsHistoryRoute();
}

void TravelDetailController::callReceiver(const QString &name, const QString &phone)
{
    UrlUtil::callWithNum(name + QStringLiteral(": ") + phone, phone);
}

void TravelDetailController::back()
{
    pagekit::Navigator::instance().back();
}

double TravelDetailController::calculateDistance(double lat1, double lng1, double lat2, double lng2)
{
    const auto rad = [](double degrees) { return degrees * M_PI / 180.0; };
    const double dPhi = rad(lat2 - lat1);
    const double dLambda = rad(lng2 - lng1);
    // With equal longitudes the second term is 0 and only the latitude difference counts: one
    // degree gives about 111,195 m.
    const double a = std::sin(dPhi / 2) * std::sin(dPhi / 2)
                     + std::cos(rad(lat1)) * std::cos(rad(lat2)) * std::sin(dLambda / 2) * std::sin(dLambda / 2);
    return 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a)) * kEarthRadius;
}

double TravelDetailController::zoomForDistance(double metres)
{
    // The limits must stay in ascending order, since the first one above the distance wins. They
    // are exclusive: 999 m gives 16, 1,000 m gives 15, and 100,000 m or more falls through to 5.
    static constexpr std::pair<double, double> kTable[] = {{1000, 16},  {2000, 15},  {3000, 14.5}, {5000, 14.2},
                                                           {10000, 13}, {50000, 12}, {100000, 11}};
    for (const auto &[below, zoom] : kTable) {
        if (metres < below)
            return zoom;
    }
    return 5;
}

double TravelDetailController::cameraLatitude(double lat, double zoom, double ratio)
{
    // At zoom 15 and pixel ratio 2 the target moves south by 0.00013 × 2 × 15 = 0.0039 degrees.
    return lat - 0.00013 * ratio * zoom;
}

std::optional<std::pair<StationInfo, StationInfo>> TravelDetailController::segmentStops(const PlanInfo &plan,
                                                                                        int segment)
{
    // Station n sits at index n − 1 because stop 0 is the starting point, which is kept outside
    // the station list and may itself be absent.
    const auto stop = [&plan](int n) -> std::optional<StationInfo> {
        if (n == 0)
            return plan.startInfo;
        if (n < 1 || n > plan.travelStations.size())
            return std::nullopt;
        return plan.travelStations.at(n - 1);
    };
    if (segment < 1)
        return std::nullopt;
    // With three stations, segment 3 joins the stations at index 1 and 2, while segment 4 asks for
    // a fourth station and yields none.
    const auto first = stop(segment - 1);
    const auto second = stop(segment);
    if (!first || !second || !first->lat || !first->lon || !second->lat || !second->lon)
        return std::nullopt;
    return std::make_pair(*first, *second);
}

QList<TravelTimeLineViewModel> TravelDetailController::timelineRows(const PlanInfo &plan, int status)
{
    QList<TravelTimeLineViewModel> rows;
    // Setting up the trip.
    TravelTimeLineViewModel::Options setup;
    setup.isFirst = true;
    // The time between creating the trip and departing, shown only if both are known: created at
    // 1000 and left at 1090 gives 90 seconds.
    if (plan.startInfo && plan.startInfo->departTime && plan.createTime)
        setup.leftText1 = DateUtil::formatDurationInSeconds(qint64(*plan.startInfo->departTime) - *plan.createTime);
    setup.rightText1 = QStringLiteral("时间") + DateUtil::formatDateMs(qint64(plan.createTime.value_or(0)) * 1000);
    setup.rightText1_extra = plan.departType.value_or(QString());
    setup.rightText1_extra_more = plan.departUserName.value_or(QString());
    rows.append(TravelTimeLineViewModel(QStringLiteral("设置行程"), setup));

    // The starting point.
    if (plan.startInfo && plan.startInfo->id) {
        TravelTimeLineViewModel::Options start = pointTexts(*plan.startInfo, QStringLiteral("km"));
        start.clickAble = true;
        rows.append(TravelTimeLineViewModel(plan.startInfo->name.value_or(QString()), start));
    }

    const bool cancelled = plan.cancelTime.has_value();
    const bool closed = cancelled || status == 1;
    for (qsizetype i = 0; i < plan.travelStations.size(); ++i) {
        const StationInfo &stop = plan.travelStations.at(i);
        const bool last = i == plan.travelStations.size() - 1;
        TravelTimeLineViewModel::Options o = pointTexts(stop, QStringLiteral("Km"));
        // A segment is selected through the stop it starts from, and none starts at the last
        // station.
        o.clickAble = !last;
        // A cancelled or completed trip gets a closing row below, which then carries isLast in
        // place of the final station.
        o.isLast = last && !closed;
        o.smsUsers = stop.smsUsers;
        rows.append(TravelTimeLineViewModel(stop.name.value_or(QString()), o));
    }

    // Cancellation is tested first, so a trip with a cancel time gets the cancel row even at
    // status 1, and never both closing rows.
    if (cancelled) {
        TravelTimeLineViewModel::Options o;
        o.isLast = true;
        o.rightText1 = QStringLiteral("取消 ") + timeText(plan.cancelTime);
        o.rightText1_extra = QStringLiteral("App取消");
        o.rightText1_extra_more = plan.cancelUserName.value_or(QString());
        rows.append(TravelTimeLineViewModel(QStringLiteral("取消行程"), o));
    } else if (status == 1) {
        TravelTimeLineViewModel::Options o;
        o.isLast = true;
        rows.append(TravelTimeLineViewModel(QStringLiteral("完成行程"), o));
    }
    return rows;
}

QMap<QString, MapPolyline> TravelDetailController::routeLines(const QJsonArray &pieces)
{
    QMap<QString, MapPolyline> lines;
    const MapBitmap texture = MapBitmap::fromAsset(kTexture);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QJsonArray points = pieces.at(i).toArray();
        MapPolyline line;
        // QMap orders its string keys, so the padding to four digits keeps the pieces in route
        // order: "route0002" sorts before "route0010", whereas "route10" would sort before
        // "route2".
        line.id = QStringLiteral("route%1").arg(i, 4, 10, QLatin1Char('0'));
        line.points.reserve(points.size());
        for (const QJsonValue &point : points) {
            const QJsonObject p = point.toObject();
            line.points.append(
                LatLng(p.value(QStringLiteral("lat")).toDouble(), p.value(QStringLiteral("lng")).toDouble()));
        }
        line.width = kLineWidth;
        line.geodesic = true;
        line.texture = texture;
        lines.insert(line.id, line);
    }
    return lines;
}

} // namespace app
