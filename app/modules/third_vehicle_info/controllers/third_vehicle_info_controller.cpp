/*
 * Loads one vehicle's page data from the server and turns every usable reply into the properties,
 * markers and route lines the view binds to. Creating the map triggers the first load and starts
 * the poll timer; each tick goes through getData to applyReply, which stores the reply in members,
 * emits the change signals and then rebuilds the map content. A second, single-shot timer adds
 * quicker loads while the vehicle is switching on or off. A tick of either timer loads nothing
 * while m_paused is set, and onClose stops both.
 */
#include "modules/third_vehicle_info/controllers/third_vehicle_info_controller.h"

#include "pagekit/container.h"
#include "pagekit/navigator.h"
#include "permissions/permissions_channel.h"
#include "services/user_service.h"
#include "toolkit/binding.h"
#include "toolkit/method_channel.h"
#include "utils/common_util.h"
#include "widgets/map_image_util.h"
#include "utils/page_routes.h"
#include "utils/ui_util.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(ThirdVehicleInfoLog, "app.third_vehicle_info")

namespace app {

using plugins::map_view::CameraPosition;
using plugins::map_view::LatLng;
using plugins::map_view::MapLocation;

namespace {

// Each constructor copies this into m_timing, so a later change does not reach controllers that
// already exist.
ThirdVehicleInfoController::Timing s_timing;

bool isObject(const QJsonValue &value)
{
    return value.isObject();
}

QJsonObject objectOf(const QJsonValue &value)
{
    return value.toObject();
}

} // namespace

void ThirdVehicleInfoController::setTimingForTesting(const Timing &timing)
{
    s_timing = timing;
}

ThirdVehicleInfoController::ThirdVehicleInfoController(QObject *parent)
    : FullLifeCycleController(parent)
    , m_timing(s_timing)
{
    // Gives the view a valid extent before any data or page size arrives. With the defaults (no
    // stops, unit 1, height 1) the content is 400 units on a page of 1, so both shares are capped
    // at 1.
    updateSheetExtent();
    m_repoll.setSingleShot(true);
    m_repoll.setInterval(m_timing.repoll);
    connect(&m_repoll, &QTimer::timeout, this, [this] {
        // A re-poll finds the page closed (no poll timer) or paused and does nothing.
        if (m_poll && !m_paused)
            getData(false);
    });
    // The title property notifies through vehicleChanged, so without this forwarding it would keep
    // the old vehicle's name.
    connect(&m_vehicle, &VehicleObservable::vehicleChanged, this, &ThirdVehicleInfoController::vehicleChanged);
}

ThirdVehicleInfoController::~ThirdVehicleInfoController() = default;

void ThirdVehicleInfoController::onInit()
{
    m_paused = false;
    // A missing argument gives an invalid QVariant. The vehicle then stays default-constructed,
    // and getData asks for id 0 if it has none.
    const QVariant argument = pagekit::Navigator::instance().arguments().value(QStringLiteral("vehicle"));
    if (argument.canConvert<VehicleModel>() && argument.isValid())
        m_vehicle.setVehicle(argument.value<VehicleModel>());
    // The answer is not used: the map's own-position layer works with what the platform allows.
    toolkit::MethodChannel(QString::fromLatin1(plugins::permissions::kChannel),
                           toolkit::Binding::ensureInitialized().messenger())
        .invokeMethod(QString::fromLatin1(plugins::permissions::kRequest),
                      QVariantMap{{QStringLiteral("permission"), QStringLiteral("location")}}, this,
                      [](const toolkit::MethodResult &) {});
}

void ThirdVehicleInfoController::onClose()
{
    m_paused = true;
    if (m_poll) {
        // Stopping comes first because deleteLater only takes effect back in the event loop. The
        // null pointer afterwards is what isPolling and the re-poll handler read as "page closed".
        m_poll->stop();
        m_poll->deleteLater();
        m_poll = nullptr;
    }
    m_repoll.stop();
    if (m_map)
        m_map->dispose();
    m_map = nullptr;
}

void ThirdVehicleInfoController::onPaused()
{
    m_paused = true;
}

void ThirdVehicleInfoController::onResumed()
{
    m_paused = false;
}

void ThirdVehicleInfoController::back()
{
    pagekit::Navigator::instance().back();
}

void ThirdVehicleInfoController::runAction(const QString &key)
{
    using Action = void (*)(ThirdVehicleInfoController &);
    // Built once, on the first call. The lambdas capture nothing, so they convert to plain
    // function pointers, and a missing key yields a null pointer, which the test below relies on.
    // The keys of the four action buttons must match those set in
    // ThirdVehicleInfoDisplay::buttons.
    static const QHash<QString, Action> actions{
        {QStringLiteral("power"), [](ThirdVehicleInfoController &c) { c.changeVehiclePowerStatus(); }},
        {QStringLiteral("tyre"), [](ThirdVehicleInfoController &c) { c.goTyre(); }},
        {QStringLiteral("cabinet"), [](ThirdVehicleInfoController &c) { c.cabinetOpen(); }},
        {QStringLiteral("control"), [](ThirdVehicleInfoController &c) { c.goControl(); }},
        {QStringLiteral("back"), [](ThirdVehicleInfoController &c) { c.back(); }},
        {QStringLiteral("camera"), [](ThirdVehicleInfoController &c) { c.goCamera(); }},
        {QStringLiteral("refresh"), [](ThirdVehicleInfoController &c) { c.getData(true); }},
        {QStringLiteral("route"), [](ThirdVehicleInfoController &c) { c.goMultiStationTaskEdit(); }},
        {QStringLiteral("cancelTrip"), [](ThirdVehicleInfoController &c) { c.startPlan(); }},
        {QStringLiteral("toggle"), [](ThirdVehicleInfoController &c) { c.toggleExpanded(); }},
    };
    if (const Action action = actions.value(key))
        action(*this);
    else
        qCWarning(ThirdVehicleInfoLog) << "unknown action" << key;
}

QString ThirdVehicleInfoController::title() const
{
    QString shop;
    if (const auto users = pagekit::Container::instance().find<UserService>())
        shop = CommonUtil::oneLine(users->currentUser().shopName);
    return CommonUtil::oneLine(vehicle().name) + QStringLiteral(" - ") + shop;
}

void ThirdVehicleInfoController::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    // The flag is stored before the signals because trip() reads it on demand. The number of rows
    // and the sheet's height both depend on it, hence the trip signal and the new extent as well.
    Q_EMIT expandedChanged();
    Q_EMIT tripChanged();
    updateSheetExtent();
}

void ThirdVehicleInfoController::onMapCreated(plugins::map_view::MapViewController *map)
{
    // A map that appears after the page closed must not start a poll, since onClose has already
    // run and would not stop it.
    if (isClosed())
        return;
    // Set before the load, because the reply moves the camera through m_map.
    m_map = map;
    getData(true);
    // If the view creates its map again, the old timer is replaced, so two polls do not go on side
    // by side.
    if (m_poll)
        m_poll->deleteLater();
    m_poll = new QTimer(this);
    m_poll->setInterval(m_timing.poll);
    connect(m_poll, &QTimer::timeout, this, &ThirdVehicleInfoController::pollTick);
    m_poll->start();
}

// The timer keeps ticking while paused and only the load is skipped. After a resume, fresh data
// therefore comes with the next tick, up to one poll interval later.
void ThirdVehicleInfoController::pollTick()
{
    if (!m_paused)
        getData(false);
}

void ThirdVehicleInfoController::onLocationChanged(const QVariant &location)
{
    // The map view reports {latitude, longitude, accuracy, heading}.
    const QVariantMap m = location.toMap();
    MapLocation position;
    position.latitude = m.value(QStringLiteral("latitude")).toDouble();
    position.longitude = m.value(QStringLiteral("longitude")).toDouble();
    position.accuracy = m.value(QStringLiteral("accuracy")).toDouble();
    position.heading = m.value(QStringLiteral("heading")).toDouble();
    m_ownPosition = position;
}

void ThirdVehicleInfoController::getData(bool useLoading)
{
    const QVariantMap query{{QStringLiteral("vehicleId"), vehicle().id.value_or(0)}};
    HttpUtil::create()->get(
        kInfoPath, query, this,
        [this, useLoading](const HttpUtil::Reply &reply) {
            // A failed load changes nothing here: the page keeps the last good values and the poll
            // tries again at its next tick.
            if (!HttpUtil::succeeded(reply))
                return;
            applyReply(*reply, useLoading);
        },
        useLoading);
}

// Applies the reply in stages, and an incomplete reply ends early. What was stored up to that
// point stays, while the later members keep their values from the previous reply. The loaded
// signal is emitted only when all stages ran.
void ThirdVehicleInfoController::applyReply(const QJsonObject &reply, bool useLoading)
{
    m_cameraAble = reply.value(QStringLiteral("cameraAble")).toBool();
    m_alertMsg = reply.value(QStringLiteral("alertMsg")).toString();
    const QJsonValue firstTime = reply.value(QStringLiteral("autoRtnFirstTime"));
    // -1 means the server gave no time; an explicit null counts the same as a missing key.
    m_autoRtnFirstTime = !firstTime.isUndefined() && !firstTime.isNull() ? qint64(firstTime.toDouble()) : -1;
    const QJsonValue vehicleValue = reply.value(QStringLiteral("vehicle"));
    if (!isObject(vehicleValue)) {
        qCWarning(ThirdVehicleInfoLog) << kInfoPath << "reply without a vehicle object";
        // cameraAble, alertMsg and the return time have already changed, so the view is told even
        // though the vehicle is not replaced.
        Q_EMIT dataChanged();
        return;
    }
    m_vehicle.setVehicle(VehicleModel::fromJson(objectOf(vehicleValue)));

    const QJsonValue shop = reply.value(QStringLiteral("innerShopStation"));
    // A reply without a shop station keeps the earlier one. The standing station below is reset
    // instead, because headerStrip would otherwise go on showing a stop the vehicle has left.
    if (isObject(shop))
        m_shopStation = TravelStation::fromJson(objectOf(shop));
    const QJsonValue standing = reply.value(QStringLiteral("currentAtStation"));
    m_standingStation = isObject(standing) ? TravelStation::fromJson(objectOf(standing)) : TravelStation();
    m_departPoints.clear();
    for (const QJsonValue &p : reply.value(QStringLiteral("departPoints")).toArray()) {
        if (isObject(p))
            m_departPoints.append(DepartPoint::fromJson(objectOf(p)));
    }
    const QJsonValue stations = reply.value(QStringLiteral("allStations"));
    if (!stations.isArray()) {
        qCWarning(ThirdVehicleInfoLog) << kInfoPath << "reply without allStations";
        Q_EMIT dataChanged();
        return;
    }
    m_allStations.clear();
    for (const QJsonValue &s : stations.toArray()) {
        if (isObject(s))
            m_allStations.append(TravelStation::fromJson(objectOf(s)));
    }
    m_loaded = true;
    const QJsonValue plan = reply.value(QStringLiteral("currentPlan"));
    // A missing plan becomes an empty one, which clears the trip rows, target marker and route of
    // a plan that has ended.
    m_currentPlan = CurrentPlan::fromJson(isObject(plan) ? objectOf(plan) : QJsonObject());

    const QList<TravelStation> stops = m_currentPlan.travelStations.value_or(QList<TravelStation>());
    // Only a load with the overlay picks the quick station; background polls leave it as it is.
    if (useLoading && !stops.isEmpty())
        m_quickStation = stops.first();
    // The loop runs to the end, so the last arrived stop wins: with stops 0 and 1 arrived and 2
    // not, the result is 1. With no arrived stop it stays -1.
    m_lastArrivedIndex = -1;
    for (int i = 0; i < stops.size(); ++i) {
        if (stops.at(i).isArrived)
            m_lastArrivedIndex = i;
    }

    const auto status = vehicle().openStatus;
    if (status == VehicleStatus::StartupInProgress || status == VehicleStatus::ShutdownInProgress) {
        // Each reply that still reports a switch in progress starts the next re-poll, which forms
        // a chain that ends with the first reply reporting another status.
        scheduleRepoll();
    } else {
        // The change is over: a re-poll an earlier reply scheduled has nothing left to follow.
        m_repoll.stop();
        // Background polls do not move the camera, so a map the user has dragged stays where it
        // is.
        if (useLoading && m_map && vehicle().location)
            moveCameraToVehicle();
    }

    // Only the power sheet this page opened, right over this page: a covered vehicle page (a
    // link may open a second one over it) keeps polling, and must leave the sheets above alone.
    auto &navigator = pagekit::Navigator::instance();
    QList<ThirdVehicleInfoDisplay::StackedRoute> stack;
    for (const pagekit::Route *route : navigator.routes())
        stack.append({route->id(), route->kind(), route->name()});
    // Id 0 stands for "no route". closesSheet returns false for sheet id 0, so removeRoute below
    // is reached only with a sheet that still exists.
    const pagekit::Route *page = ownRoute();
    if (ThirdVehicleInfoDisplay::closesSheet(stack, page ? page->id() : 0, m_powerSheet ? m_powerSheet->id() : 0,
                                             m_chooserOpen, PageRoutes::kThirdVehicleInfo, vehicle()))
        navigator.removeRoute(m_powerSheet);

    // Must follow setVehicle and precede dataChanged: the step comes from the new vehicle, and
    // buttons() reads it when the view reacts to the signal.
    m_startUpStatus = ThirdVehicleInfoDisplay::nextStartUpStatus(vehicle(), m_startUpStatus);
    Q_EMIT dataChanged();
    Q_EMIT tripChanged();
    updateSheetExtent();

    addMarker();
    addPolylines();
    Q_EMIT loaded();
}

void ThirdVehicleInfoController::scheduleRepoll()
{
    // One re-poll pending at most: loads during a power change would otherwise each start a
    // chain of their own.
    if (!m_repoll.isActive())
        m_repoll.start();
}

void ThirdVehicleInfoController::moveCameraToVehicle()
{
    // The caller must have checked that both m_map and the vehicle's location are set; neither is
    // tested here.
    const Location &location = *vehicle().location;
    CameraPosition position;
    // Aims south of the vehicle so that it appears above the middle of the map. At a pixel ratio
    // of 3 the shift is 3 * 0.01 / 3 = 0.01 degrees, so latitude 30.00 gives a target of 29.99.
    position.target = LatLng(location.lat.value_or(0) - UIUtil::devicePixelRatio() * 0.01 / 3,
                             location.lng.value_or(0));
    position.zoom = kCameraZoom;
    m_map->moveCamera(position, true);
}

void ThirdVehicleInfoController::addMarker()
{
    const VehicleModel vehicleNow = vehicle();
    const CurrentPlan plan = m_currentPlan;
    const QList<DepartPoint> points = m_departPoints;
    // Captures copies, because the bubble images may arrive after another reply has replaced the
    // members. Vehicle, plan and points then still belong together, and the image count still
    // matches the points.
    const auto publish = [this, vehicleNow, plan, points](const std::optional<QList<QByteArray>> &bubbles) {
        if (isClosed())
            return;
        // Each build replaces the whole list when it finishes: the last one to finish wins.
        m_markers = ThirdVehicleInfoDisplay::composeMarkers(vehicleNow, plan, points, bubbles);
        Q_EMIT markersChanged();
    };
    // With no or one departure point no bubbles are drawn, so the markers can be published at
    // once.
    if (points.size() <= 1) {
        publish(std::nullopt);
        return;
    }
    MapImageUtil::getImagesWithConfig(ThirdVehicleInfoDisplay::departureBubbles(points.size()), this, publish);
}

void ThirdVehicleInfoController::addPolylines()
{
    m_polylines = ThirdVehicleInfoDisplay::createPolylines(m_currentPlan);
    Q_EMIT polylinesChanged();
}

// --- what the view shows ------------------------------------------------------------------------

VehicleHeaderStrip ThirdVehicleInfoController::header() const
{
    // Worked out afresh on each read, so any change to these members needs a dataChanged to reach
    // the view.
    return ThirdVehicleInfoDisplay::headerStrip(m_alertMsg, m_standingStation, m_currentPlan, vehicle());
}

QList<VehicleActionButton> ThirdVehicleInfoController::buttons() const
{
    return ThirdVehicleInfoDisplay::buttons(vehicle(), m_startUpStatus);
}

VehicleStateCard ThirdVehicleInfoController::stateCard() const
{
    return ThirdVehicleInfoDisplay::stateCard(vehicle());
}

VehicleTrip ThirdVehicleInfoController::trip() const
{
    return ThirdVehicleInfoDisplay::trip(m_currentPlan, m_expanded, m_lastArrivedIndex);
}

void ThirdVehicleInfoController::setSheetBottomInset(double inset)
{
    m_sheetBottomInset = inset;
    updateSheetExtent();
}

void ThirdVehicleInfoController::setSheetUnit(double unit)
{
    m_sheetUnit = unit;
    updateSheetExtent();
}

void ThirdVehicleInfoController::setSheetPageHeight(double height)
{
    // sheetExtents divides by this height, so a page not laid out yet (height 0) counts as 1.
    m_sheetPageHeight = std::max(1.0, height);
    updateSheetExtent();
}

void ThirdVehicleInfoController::updateSheetExtent()
{
    const auto e = ThirdVehicleInfoDisplay::sheetExtents(
        int(m_currentPlan.travelStations.value_or(QList<TravelStation>()).size()), m_expanded, m_sheetBottomInset,
        m_sheetUnit, m_sheetPageHeight);
    // Polls mostly bring the same number of stops; an equal extent is not announced, so the sheet
    // is not resized for nothing.
    if (e == m_sheetExtent)
        return;
    m_sheetExtent = e;
    Q_EMIT sheetExtentChanged();
}

} // namespace app
