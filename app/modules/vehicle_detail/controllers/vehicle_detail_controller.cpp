/*
 * Loads one vehicle's state and turns it into header values, cabinet rows, action bars and map
 * content. The main load is a chain: fetchDetail() asks for the butlers, then the detail;
 * takeDetail() stores it and, if it has cabinets, calls fetchTravelPlan(), whose reply moves the
 * camera and draws lines and markers. Marker images arrive later, so each marker build has a
 * number and results of older builds are dropped. Actions post to the server and then reload
 * instead of guessing the new state, except for cabinet capacity, which is changed in place.
 */
#include "modules/vehicle_detail/controllers/vehicle_detail_controller.h"

#include "map_view/client/map_view_controller.h"
#include "pagekit/container.h"
#include "pagekit/guarded.h"
#include "pagekit/navigator.h"
#include "services/time_center_service.h"
#include "toolkit/binding.h"
#include "utils/common_util.h"
#include "utils/http_util.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"
#include "utils/ui_util.h"
#include "widgets/dialog_util.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace app {

using plugins::map_view::CameraPosition;
using plugins::map_view::LatLng;
using plugins::map_view::MapBitmap;
using plugins::map_view::MapMarker;
using plugins::map_view::MapPolyline;


VehicleDetailController::VehicleDetailController(QObject *parent)
    : Controller(parent)
    , m_runImage(staffmap::defaultImageTaskRunner())
{
    connect(&m_mask, &staffmap::MapMask::maskedChanged, this, &VehicleDetailController::maskChanged);
    // addMarkers() restarts this timer, so several builds within the delay lead to one repeated
    // markersChanged.
    m_republish.setSingleShot(true);
    m_republish.setInterval(kRepublishDelay);
    // The map view is told again about the same markers (those added by then).
    connect(&m_republish, &QTimer::timeout, this, &VehicleDetailController::markersChanged);
    // The clock is optional. Without it nothing ticks, and updateBars() runs only after a load.
    if (auto clock = pagekit::Container::instance().find<TimeCenterService>()) {
        m_clock = clock.get();
        connect(m_clock, &TimeCenterService::currentSecondsChanged, this, &VehicleDetailController::updateBars);
    }
    // Cabinets change in place: the whole view tree is redrawn.
    connect(&toolkit::Binding::ensureInitialized(), &toolkit::Binding::rebuildRequested, this,
            &VehicleDetailController::cabinetsChanged);
}

VehicleDetailController::~VehicleDetailController() = default;

// The passed vehicle fills the header until takeDetail() replaces it. The detail itself is not
// requested here but in onMapCreated(), once there is a map to draw on.
void VehicleDetailController::onInit()
{
    const QVariant argument = pagekit::Navigator::instance().arguments().value(QStringLiteral("vehicle"));
    if (argument.canConvert<VehicleModel>())
        setVehicle(argument.value<VehicleModel>());
    fetchExceptedTime();
}

void VehicleDetailController::onClose()
{
    // Replies can still arrive after closing. Invalidating the builds makes addMarker() drop
    // images that were being drawn, and stopping the timer prevents a last markersChanged.
    m_mask.stop();
    m_republish.stop();
    m_builds.invalidate();
    if (m_clock)
        disconnect(m_clock, nullptr, this, nullptr);
}

void VehicleDetailController::setVehicle(const VehicleModel &vehicle)
{
    m_vehicle = vehicle;
    Q_EMIT detailChanged();
}

qreal VehicleDetailController::pixelRatio() const
{
    // A ratio set on the controller wins over the device's own.
    return m_pixelRatio.value_or(UIUtil::devicePixelRatio());
}

QString VehicleDetailController::shortName(const QString &name)
{
    // Keeps what follows the last hyphen: "A-B-12" gives "12". Without a hyphen lastIndexOf() is
    // -1, so mid(0) returns the whole name.
    return name.mid(name.lastIndexOf(QLatin1Char('-')) + 1);
}

QString VehicleDetailController::batteryIcon(double level)
{
    // Steps of 30 percent: 29.9 gives step 0 (low), 59.9 gives step 1 (middle), and 60 gives step
    // 2 (full).
    const qint64 step = qint64(std::floor(std::floor(level) / 30));
    if (step == 0)
        return QStringLiteral("assets/images/battery_low.png");
    if (step == 1)
        return QStringLiteral("assets/images/battery_middle.png");
    return QStringLiteral("assets/images/battery_full.png");
}

QVariantMap VehicleDetailController::header() const
{
    const QString name = m_vehicle.name.value_or(QString());
    // The loaded detail wins, then the value of the vehicle record, then 0, so the header can be
    // drawn before the first load.
    const double battery = m_detail.battery ? *m_detail.battery : m_vehicle.battery.value_or(0.0);
    const QVariant stateTime = m_vehicle.workingStateTime ? QVariant(*m_vehicle.workingStateTime) : QVariant();
    return {
        {QStringLiteral("name"), name},
        {QStringLiteral("shortName"), shortName(name)},
        {QStringLiteral("workingState"), m_vehicle.workingState ? QVariant(*m_vehicle.workingState) : QVariant()},
        {QStringLiteral("workingStateTime"), stateTime},
        {QStringLiteral("working"), working()},
        {QStringLiteral("batteryText"), QString::number(battery, 'f', 1) + QStringLiteral("%")},
        {QStringLiteral("batteryIcon"), QStringLiteral("qrc:/") + batteryIcon(battery)},
        {QStringLiteral("dispatchStateName"), m_detail.dispatchStateName.value_or(QString())},
    };
}

QVariantList VehicleDetailController::cabinetRows() const
{
    QVariantList rows;
    for (const CabinetPtr &cabinet : m_cabinets) {
        // The index counts from 0 and the title from 1, so index 0 is shown as "货箱1". A cabinet
        // whose lock state is unknown is shown as locked.
        const qint64 index = cabinet->cabinetIndex.value_or(0);
        rows.append(QVariantMap{
            {QStringLiteral("cabinetId"), cabinet->cabinetId ? QVariant(*cabinet->cabinetId) : QVariant()},
            {QStringLiteral("cabinetIndex"), index},
            {QStringLiteral("title"), QStringLiteral("货箱%1").arg(index + 1)},
            {QStringLiteral("isLocked"), cabinet->isLocked.value_or(true)},
            {QStringLiteral("maxOrderCount"), cabinet->maxOrderCount.value_or(0)},
            {QStringLiteral("loadedOrderCount"), cabinet->loadedOrderCount},
        });
    }
    return rows;
}

void VehicleDetailController::updateBars()
{
    // Without a clock the time is 0, so an end time above 0 counts as still ahead.
    const qint64 now = m_clock ? m_clock->currentSeconds() : 0;
    const qint64 end = waitingEndTime();
    Bars bars;
    // The dispatch bar excludes the other two. With an end time of 1000 it shows at 999; at 1000
    // it goes, and the depart and return bars appear if their times are at least 1.
    bars.dispatch = end != 0 && end > now;
    bars.depart = m_departTime >= 1 && !bars.dispatch;
    bars.back = m_returnTime >= 1 && !bars.dispatch;
    // This runs on every clock change, so the signal is kept for real differences; otherwise the
    // view would be updated each time for nothing.
    if (bars == m_bars)
        return;
    m_bars = bars;
    Q_EMIT barsChanged();
}

// --- loads ---------------------------------------------------------------------------------

void VehicleDetailController::fetchExceptedTime()
{
    if (!isLive())
        return;
    HttpUtil::create()->get(
        kTimesPath, {{QStringLiteral("vehicleId"), vehicleId()}}, this,
        [this](const HttpUtil::Reply &reply) {
            // A failed reply keeps the earlier times and bars.
            if (!HttpUtil::succeeded(reply))
                return;
            m_departTime = reply->value(QStringLiteral("departTime")).toInteger();
            m_returnTime = reply->value(QStringLiteral("returningTime")).toInteger();
            Q_EMIT timesChanged();
            updateBars();
        },
        true);
}

void VehicleDetailController::fetchDetail(std::function<void()> done)
{
    // `done` runs even though nothing is loaded, because reloadAfterAction() relies on it to hide
    // the overlay.
    if (!isLive()) {
        if (done)
            done();
        return;
    }
    // The map stays without markers until the plan at the end of the chain arrives and
    // addMarkers() runs.
    m_markers.clear();
    Q_EMIT markersChanged();
    const QVariantMap body{{QStringLiteral("vehicleId"), vehicleId()}};
    // Bound by hand rather than to the page, so that `done` runs on every path.
    const QPointer<VehicleDetailController> self(this);
    HttpUtil::create()->post(kButlersPath, body, nullptr,
                             [self, body, done](const HttpUtil::Reply &reply) {
                                 // The page can go away during either request, so both replies
                                 // check it again. Here the chain stops, and `done` still has to
                                 // run.
                                 if (!self || !self->isLive()) {
                                     if (done)
                                         done();
                                     return;
                                 }
                                 // A failed butler request keeps the previous list and does not
                                 // stop the detail from loading.
                                 if (HttpUtil::succeeded(reply)) {
                                     QList<RiderModelPtr> butlers;
                                     for (const QJsonValue &entry : reply->value(QStringLiteral("butlers")).toArray())
                                         butlers.append(
                                             std::make_shared<RiderModel>(RiderModel::fromJson(entry.toObject())));
                                     self->m_butlers = std::move(butlers);
                                 }
                                 // The detail follows whatever the butlers gave.
                                 HttpUtil::create()->post(kDetailPath, body, nullptr,
                                                          [self, done](const HttpUtil::Reply &reply) {
                                                              if (self && self->isLive() && HttpUtil::succeeded(reply))
                                                                  self->takeDetail(*reply);
                                                              if (done)
                                                                  done();
                                                          },
                                                          {.useLoading = true});
                             },
                             {.useLoading = true});
}

void VehicleDetailController::takeDetail(const QJsonObject &data)
{
    // Both models are read from the same object, so the header's vehicle fields and detail fields
    // always belong to one reply.
    m_vehicle = VehicleModel::fromJson(data);
    m_detail = VehicleDetailModel::fromJson(data);
    Q_EMIT detailChanged();
    updateBars();
    // Without "cabinets" the boxes and the plan stay as they were.
    const QJsonValue cabinets = data.value(QStringLiteral("cabinets"));
    if (!cabinets.isArray())
        return;
    QList<CabinetPtr> list;
    for (const QJsonValue &entry : cabinets.toArray())
        list.append(std::make_shared<Cabinet>(Cabinet::fromJson(entry.toObject())));
    // The whole list is replaced with new objects, so a pointer taken from the old list no longer
    // reaches what the page shows. changeCapacity() therefore searches by id when its reply comes.
    m_cabinets = std::move(list);
    Q_EMIT cabinetsChanged();
    // Requested only now because the camera and the markers use the location in m_detail, which
    // has just been set.
    fetchTravelPlan();
}

void VehicleDetailController::fetchTravelPlan()
{
    if (!isLive())
        return;
    HttpUtil::create()->post(kPlanPath, QVariantMap{{QStringLiteral("vehicleId"), vehicleId()}}, this,
                             [this](const HttpUtil::Reply &reply) {
                                 if (!HttpUtil::succeeded(reply))
                                     return;
                                 m_plan = TravelPlanResult::fromJson(*reply);
                                 // The camera moves for any successful plan, even one without
                                 // stations.
                                 updateCamera();
                                 if (!m_plan->stations)
                                     return; // the lines of the previous load stay
                                 // A reference, so the removal below changes the stored plan
                                 // itself, and addPolylines() and addMarkers() see the same
                                 // shortened list.
                                 QList<Stations> &stations = *m_plan->stations;
                                 if (!stations.isEmpty())
                                     stations.removeFirst();
                                 // The index counts in the shortened list. With stations A, B, C
                                 // and C as the current one, the list is B, C and the index
                                 // becomes 1.
                                 for (int i = 0; i < stations.size(); ++i) {
                                     if (m_plan->currentStation && stations.at(i).id == m_plan->currentStation)
                                         m_currentIndex = i; // the last match wins; none: the index stays
                                 }
                                 // Old lines go before the points are checked, so a plan with
                                 // stations but no points leaves no lines on the map and starts no
                                 // marker build.
                                 m_polylines.clear();
                                 Q_EMIT polylinesChanged();
                                 if (!m_plan->points)
                                     return;
                                 addPolylines();
                                 addMarkers();
                             },
                             {.useLoading = true});
}

void VehicleDetailController::refresh()
{
    fetchDetail();
    fetchExceptedTime();
}

void VehicleDetailController::countdownFinished()
{
    // A successful detail with cabinets fetches the plan by itself. The direct call below also
    // renews the plan when the detail fails or has no cabinets; if both bring one, the later
    // marker build replaces the earlier.
    fetchDetail();
    fetchExceptedTime();
    fetchTravelPlan();
}

// --- map -----------------------------------------------------------------------------------

CameraPosition VehicleDetailController::cameraFor(const std::optional<Location> &location) const
{
    CameraPosition camera;
    camera.zoom = staffmap::kCameraZoom;
    // Half a position is not used: with latitude or longitude missing, the camera goes to the
    // fallback point.
    if (location && location->lat && location->lng)
        camera.target = staffmap::cameraTarget(*location->lat, *location->lng, pixelRatio());
    else
        camera.target = LatLng(kFallbackLat, kFallbackLng);
    return camera;
}

void VehicleDetailController::updateCamera()
{
    // A plan can arrive before the map exists, or after an object of another type was passed to
    // onMapCreated().
    if (!m_map)
        return;
    m_map->setRenderFps(60);
    m_map->moveCamera(cameraFor(m_detail.location), true);
}

void VehicleDetailController::onMapCreated(QObject *mapController)
{
    if (!isLive())
        return;
    // The cast gives null for any other type, and updateCamera() then does nothing. The first load
    // starts here because its results are meant for the map.
    m_map = qobject_cast<plugins::map_view::MapViewController *>(mapController);
    m_mask.liftLater();
    fetchDetail();
}

void VehicleDetailController::addPolylines()
{
    // The caller must have checked that the plan has stations, which are dereferenced below. Each
    // segment becomes its own textured line, with ids "route-0", "route-1" and so on.
    const QJsonArray segments = m_plan->points.value_or(QJsonArray());
    for (qsizetype i = 0; i < segments.size(); ++i) {
        MapPolyline line;
        line.id = QStringLiteral("route-%1").arg(i);
        line.width = 7;
        line.geodesic = true;
        line.texture = MapBitmap::fromAsset(QStringLiteral("assets/public/texture.png"));
        for (const QJsonValue &point : segments.at(i).toArray()) {
            const QJsonObject p = point.toObject();
            line.points.append(LatLng(p.value("lat").toDouble(), p.value("lng").toDouble()));
        }
        m_polylines.insert(line.id, line);
    }
    const QList<Stations> &stations = *m_plan->stations;
    if (!stations.isEmpty()) {
        MapPolyline rest;
        rest.id = QStringLiteral("trip");
        rest.width = 7;
        rest.geodesic = true;
        rest.dotted = true;
        rest.color = QColor::fromRgba(kTripLineColor);
        // The dotted line runs from the current station to the last. With index 1 and three
        // stations it joins the second and third; a negative index starts at the first. Stations
        // without a full position are left out.
        for (int i = std::max(0, m_currentIndex); i < stations.size(); ++i) {
            const Stations &s = stations.at(i);
            if (s.latitude && s.longitude)
                rest.points.append(LatLng(*s.latitude, *s.longitude));
        }
        m_polylines.insert(rest.id, rest);
    }
    // Sent once after all lines are in, so the map is not redrawn for each segment.
    Q_EMIT polylinesChanged();
}

void VehicleDetailController::addMarker(int build, MapMarker marker)
{
    // Markers pass through here whether they are ready at once or wait for an image. A late image
    // of an older build is dropped, so it cannot appear among the newer markers.
    if (!isLive() || !m_builds.isCurrent(build))
        return;
    m_markers.append(std::move(marker));
    Q_EMIT markersChanged();
}

void VehicleDetailController::addMarkers()
{
    // Each build replaces what earlier builds drew.
    const int build = m_builds.next();
    m_markers.clear();
    Q_EMIT markersChanged();
    const std::optional<Location> &where = m_detail.location;
    if (!where || !where->lat || !where->lng)
        return; // no position: no markers in this build
    MapMarker vehicle;
    vehicle.id = QStringLiteral("vehicle");
    vehicle.position = LatLng(*where->lat, *where->lng);
    vehicle.icon = MapBitmap::fromAsset(QStringLiteral("assets/images/vehicle_marker.png"));
    vehicle.anchor = {0.5, 0.5};
    vehicle.title = m_detail.name.value_or(QString());
    // The vehicle and the butlers use ready-made assets and are added at once; numbered markers
    // follow when their images are drawn.
    addMarker(build, std::move(vehicle));
    for (qsizetype i = 0; i < m_butlers.size(); ++i) {
        const RiderModelPtr butler = m_butlers.at(i);
        const std::optional<Location> &at = butler->location;
        MapMarker marker;
        marker.id = QStringLiteral("butler-%1").arg(i);
        // A butler without a position stands at 0°, 0°.
        marker.position = LatLng(at && at->lat ? *at->lat : 0.0, at && at->lng ? *at->lng : 0.0);
        marker.icon = MapBitmap::fromAsset(QStringLiteral("assets/public/butler_marker.png"));
        marker.anchor = {0.5, 0.5};
        marker.title = butler->name.value_or(QString());
        // The lambda holds the shared pointer, so a tap still opens the right butler after a
        // reload has replaced m_butlers.
        marker.onTap = pagekit::guarded(this, [this, butler] {
            if (isLive())
                PageRegistry::to(PageRoutes::kButlerDetail, {{QStringLiteral("butler"), QVariant::fromValue(butler)}});
        });
        addMarker(build, std::move(marker));
    }
    const qreal r = pixelRatio();
    // Draws an image through the task runner and adds the marker when the bytes arrive. The build
    // number and the marker are captured by value because addMarkers() has returned by then. An
    // empty result means that no marker is added.
    const auto image = [this, build](std::function<QByteArray()> draw, MapMarker marker) {
        m_runImage(std::move(draw), pagekit::guarded(this, [this, build, marker](const QByteArray &png) mutable {
                       if (png.isEmpty())
                           return;
                       marker.icon = MapBitmap::fromPngBytes(png);
                       addMarker(build, std::move(marker));
                   }));
    };
    // Numbers start at 1 while m_currentIndex starts at 0, hence the n - 1 below. With index 1,
    // number 1 gets the passed icon, number 2 the heading icon and number 3 the plan icon.
    int n = 1;
    for (const Stations &station : *m_plan->stations) {
        if (!station.orders)
            continue; // no marker and no number
        QString asset = QStringLiteral("assets/images/plan_marker.png");
        QColor colour = QColor::fromRgba(kPlanNumber);
        if (n - 1 == m_currentIndex) {
            asset = QStringLiteral("assets/images/heading_marker.png");
            colour = QColor::fromRgba(kHeadingNumber);
        } else if (n - 1 < m_currentIndex) {
            asset = QStringLiteral("assets/images/passed_marker.png");
            colour = QColor::fromRgba(kPassedNumber);
        }
        // Orders carry their station's number, so all orders of station 2 show a 2; the order id
        // keeps their marker ids apart.
        for (const Orders &order : *station.orders) {
            if (!order.latitude || !order.longitude)
                continue;
            MapMarker marker;
            marker.id = QStringLiteral("order-%1-%2").arg(n).arg(order.id.value_or(0));
            marker.position = LatLng(*order.latitude, *order.longitude);
            // Anchored at the bottom centre, so the foot of the pin marks the position, unlike the
            // centred vehicle and butler icons.
            marker.anchor = {0.5, 1.0};
            marker.title = order.title;
            image(
                [n, r] {
                    return UIUtil::generate(QStringLiteral("assets/images/delivery_icon_bg.png"), Qt::white, n, 25, r);
                },
                std::move(marker));
        }
        if (station.latitude && station.longitude) {
            MapMarker marker;
            marker.id = QStringLiteral("station-%1").arg(n);
            marker.position = LatLng(*station.latitude, *station.longitude);
            marker.anchor = {0.5, 1.0};
            marker.title = station.name;
            // Everything the drawing needs is copied, since asset and colour belong to this pass
            // of the loop and may be gone when it runs.
            image([asset, colour, n, r] { return UIUtil::generate(asset, colour, n, 30, r); }, std::move(marker));
        }
        // Counted even if the station had no position for a marker, so the numbers of later
        // stations do not shift.
        ++n;
    }
    // Images that arrive before the timer fires are part of the repeated signal; later ones are
    // announced by addMarker().
    m_republish.start();
}

// --- actions -------------------------------------------------------------------------------

void VehicleDetailController::reloadAfterAction(bool ok)
{
    // The overlay this page showed is hidden on every path, also when the page has gone.
    if (!ok || !isLive()) {
        CommonUtil::dismissLoading();
        return;
    }
    // After a success the overlay stays up through the delay and the reload. fetchDetail() calls
    // its callback on every path, so the overlay is hidden even if a request fails.
    QTimer::singleShot(kReloadDelay, [self = QPointer<VehicleDetailController>(this)] {
        if (self && self->isLive())
            self->fetchDetail([] { CommonUtil::dismissLoading(); });
        else
            CommonUtil::dismissLoading();
    });
}

/// Posts an action that shows the overlay itself; the reply is handled even after the page has
/// gone, so that the overlay never stays.
void VehicleDetailController::postOverlaid(const QString &path, const QVariantMap &body)
{
    CommonUtil::showLoading();
    HttpUtil::create()->post(path, body, nullptr,
                             [self = QPointer<VehicleDetailController>(this)](const HttpUtil::Reply &reply) {
                                 if (self)
                                     self->reloadAfterAction(HttpUtil::succeeded(reply));
                                 else
                                     CommonUtil::dismissLoading();
                             });
}

void VehicleDetailController::toggleVehicleWorkingState()
{
    // Captured when the dialog opens, so confirming sends the change that the title asked about
    // even if a reload alters the state meanwhile.
    const bool isWorking = working();
    const QString name = m_vehicle.name.value_or(QString());
    // Cleared for each dialog, so a choice made in an earlier one is not sent again.
    m_dealOrders = false;
    DialogOptions options;
    options.title = QStringLiteral("确认要将 ") + name + QStringLiteral(" ")
                    + (isWorking ? QStringLiteral("下线") : QStringLiteral("上线")) + QStringLiteral(" ?");
    // Only going offline shows the extra check. It receives this controller, whose m_dealOrders is
    // read on confirming.
    if (isWorking) {
        options.contentWidget = DialogWidget{
            QUrl(QStringLiteral("qrc:/qt/qml/App/modules/vehicle_detail/views/StatusSwitchCheck.qml")),
            {{QStringLiteral("controller"), QVariant::fromValue(this)}}};
    }
    options.onConfirm = pagekit::guarded(this, [this, isWorking] {
        // A working vehicle sends startWork false and dealOrders as chosen; an idle one sends
        // startWork true and dealOrders false.
        postOverlaid(kStatusSwitchPath, {{QStringLiteral("vehicleId"), vehicleId()},
                                         {QStringLiteral("startWork"), !isWorking},
                                         {QStringLiteral("dealOrders"), isWorking && m_dealOrders}});
    });
    DialogUtil::showDialog(std::move(options));
}

void VehicleDetailController::finishDispatch()
{
    DialogUtil::showDialog({
        .title = QStringLiteral("提示"),
        .content = QStringLiteral("确定停止给") + CommonUtil::oneLine(m_vehicle.name) + QStringLiteral("车辆派单?"),
        .onConfirm = pagekit::guarded(this,
                                      [this] {
                                          // Bound to the page, unlike postOverlaid(): the request
                                          // has its own loading option, so no overlay has to be
                                          // hidden by hand after the page has gone.
                                          HttpUtil::create()->post(
                                              kFinishDispatchPath,
                                              QVariantMap{{QStringLiteral("vehicleId"), vehicleId()}}, this,
                                              [this](const HttpUtil::Reply &reply) {
                                                  if (HttpUtil::succeeded(reply))
                                                      fetchDetail();
                                              },
                                              {.useLoading = true});
                                      }),
    });
}

void VehicleDetailController::changeCapacity(int row, int delta)
{
    // The row comes from the view and may be out of date after a reload with fewer cabinets.
    if (row < 0 || row >= m_cabinets.size())
        return;
    const CabinetPtr cabinet = m_cabinets.at(row);
    // An unset capacity counts as 0: minus is then refused and plus sends 1. From 2, minus gives
    // 1, and a further minus is refused.
    const qint64 current = cabinet->maxOrderCount.value_or(0);
    // The buttons keep a capacity set here within 1-20.
    if ((delta > 0 && current >= kMostPerCabinet) || (delta < 0 && current < 2))
        return;
    const qint64 value = current + delta;
    const std::optional<qint64> id = cabinet->cabinetId;
    HttpUtil::create()->post(
        kCabinetConfigPath,
        QVariantMap{{QStringLiteral("cabinetId"), id.value_or(0)}, {QStringLiteral("maxOrderCount"), value}}, this,
        [this, id, value](const HttpUtil::Reply &reply) {
            // The shown capacity changes only once the server has accepted it, so a failure needs
            // no undoing.
            if (!HttpUtil::succeeded(reply))
                return;
            // Matched by id and not by row, because the list may have been replaced while the
            // request was under way.
            for (const CabinetPtr &c : std::as_const(m_cabinets)) {
                if (c->cabinetId == id)
                    c->maxOrderCount = value;
            }
            // Changing a cabinet in place emits nothing by itself. The rebuild request comes back
            // as cabinetsChanged through the connection made in the constructor.
            toolkit::Binding::ensureInitialized().requestRebuild();
        },
        {.useLoading = true});
}

void VehicleDetailController::addMaxTakeCount(int row)
{
    changeCapacity(row, +1);
}

void VehicleDetailController::reduceMaxTakeCount(int row)
{
    changeCapacity(row, -1);
}

void VehicleDetailController::openCabinet(int cabinetIndex)
{
    // The title counts from 1 and the request from 0: index 0 asks about "箱门1" and sends 0.
    DialogUtil::showDialog({
        .title = QStringLiteral("确认要将 箱门%1 开启 ?").arg(cabinetIndex + 1),
        .onConfirm = pagekit::guarded(this,
                                      [this, cabinetIndex] {
                                          postOverlaid(kOpenCabinetPath,
                                                       {{QStringLiteral("vehicleId"), vehicleId()},
                                                        {QStringLiteral("cabinetIndex"), cabinetIndex}});
                                      }),
    });
}

void VehicleDetailController::back() const
{
    // Without this check a late call from a closed page would take another page off the stack.
    if (isLive())
        pagekit::Navigator::instance().back();
}

} // namespace app
