#include "modules/third_vehicle_info/controllers/third_vehicle_info_controller.h"

#include "ble/client/ble_adapter.h"
#include "modules/camera_play/views/camera_play_view.h"
#include "modules/tire_pressure_info/views/tire_pressure_info_view.h"
#include "modules/vehicle_ble_control/views/vehicle_ble_control_view.h"
#include "modules/vehicle_ble_control_new/views/vehicle_ble_control_new_view.h"
#include "modules/vehicle_control/views/vehicle_control_view.h"
#include "modules/vehicle_password_edit/views/vehicle_password_edit_view.h"
#include "modules/vehicle_task_edit/views/vehicle_task_edit_view.h"
#include "modules/vehicle/controllers/vehicle_controller.h"
#include "pagekit/container.h"
#include "pagekit/guarded.h"
#include "pagekit/navigator.h"
#include "permissions/permissions_channel.h"
#include "services/user_service.h"
#include "toolkit/binding.h"
#include "toolkit/method_channel.h"
#include "utils/map_image_util/map_image_util.h"
#include "utils/blue_tooth_util.h"
#include "utils/common_util.h"
#include "utils/date_util.h"
#include "utils/log_util.h"
#include "utils/ui_util.h"
#include "widgets/dialog_util.h"

#include <QJsonArray>
#include <QLoggingCategory>

#include <cmath>
#include <numbers>

Q_LOGGING_CATEGORY(ThirdVehicleInfoLog, "app.third_vehicle_info")

namespace app {

using plugins::map_view::CameraPosition;
using plugins::map_view::LatLng;
using plugins::map_view::MapBitmap;
using plugins::map_view::MapLocation;
using plugins::map_view::MapMarker;
using plugins::map_view::MapPolyline;

namespace {

ThirdVehicleInfoController::Timing s_timing;

bool isObject(const QJsonValue &value)
{
    return value.isObject();
}

QJsonObject objectOf(const QJsonValue &value)
{
    return value.toObject();
}

bool hasTarget(const CurrentPlan &plan)
{
    const auto &t = plan.currentTarget;
    return t && (t->id || t->name || t->lat || t->lon || t->isFinish || t->isArrived || t->cnt);
}

} // namespace

void ThirdVehicleInfoController::setTimingForTesting(const Timing &timing)
{
    s_timing = timing;
}

ThirdVehicleInfoController::ThirdVehicleInfoController(QObject *parent)
    : Controller(parent)
    , m_timing(s_timing)
{
    updateSheetExtent();
    m_repoll.setSingleShot(true);
    m_repoll.setInterval(m_timing.repoll);
    connect(&m_repoll, &QTimer::timeout, this, [this] {
        // A re-poll finds the page closed (no poll timer) or paused and does nothing.
        if (m_poll && !m_paused)
            getData(false);
    });
    connect(&m_vehicle, &VehicleObservable::vehicleChanged, this, &ThirdVehicleInfoController::vehicleChanged);
}

ThirdVehicleInfoController::~ThirdVehicleInfoController()
{
    if (m_observing)
        toolkit::Lifecycle::instance().removeObserver(this);
}

void ThirdVehicleInfoController::onInit()
{
    m_paused = false;
    toolkit::Lifecycle::instance().addObserver(this);
    m_observing = true;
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
        m_poll->stop();
        m_poll->deleteLater();
        m_poll = nullptr;
    }
    m_repoll.stop();
    if (m_map)
        m_map->dispose();
    m_map = nullptr;
    if (m_observing) {
        toolkit::Lifecycle::instance().removeObserver(this);
        m_observing = false;
    }
}

void ThirdVehicleInfoController::didChangeAppLifecycleState(toolkit::AppLifecycleState state)
{
    if (state == toolkit::AppLifecycleState::Paused)
        m_paused = true;
    else if (state == toolkit::AppLifecycleState::Resumed)
        m_paused = false;
}

void ThirdVehicleInfoController::back()
{
    pagekit::Navigator::instance().back();
}

QVariantMap ThirdVehicleInfoController::vehicleInfo() const
{
    const VehicleModel &v = vehicle();
    return {
        {QStringLiteral("name"), v.name.value_or(QString())},
        {QStringLiteral("openStatus"), v.openStatus ? QVariant(int(*v.openStatus)) : QVariant()},
        {QStringLiteral("workingState"), v.workingState.value_or(0)},
        {QStringLiteral("operateAble"), v.operateAble.value_or(false)},
        {QStringLiteral("networkStatus"), v.networkStatus.value_or(-1)},
        {QStringLiteral("electricStatus"), v.electricStatus.value_or(-2)},
        {QStringLiteral("battery"), v.battery.value_or(0.0)},
        {QStringLiteral("chargeStatus"), v.chargeStatus.value_or(-1)},
        {QStringLiteral("cabinetLocked"), v.cabinetLocked.value_or(false)},
        {QStringLiteral("latency"), v.latency ? QVariant(*v.latency) : QVariant()},
    };
}

QString ThirdVehicleInfoController::title() const
{
    QString shop;
    if (const auto users = pagekit::Container::instance().find<UserService>())
        shop = users->currentUser().shopName.value_or(QString());
    return vehicle().name.value_or(QString()) + QStringLiteral(" - ") + shop;
}

void ThirdVehicleInfoController::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    Q_EMIT expandedChanged();
    Q_EMIT tripChanged();
    updateSheetExtent();
}

void ThirdVehicleInfoController::onMapCreated(plugins::map_view::MapViewController *map)
{
    if (isClosed())
        return;
    m_map = map;
    getData(true);
    if (m_poll)
        m_poll->deleteLater();
    m_poll = new QTimer(this);
    m_poll->setInterval(m_timing.poll);
    connect(m_poll, &QTimer::timeout, this, &ThirdVehicleInfoController::pollTick);
    m_poll->start();
}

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
            if (!HttpUtil::succeeded(reply))
                return;
            applyReply(*reply, useLoading);
        },
        useLoading);
}

void ThirdVehicleInfoController::applyReply(const QJsonObject &reply, bool useLoading)
{
    m_cameraAble = reply.value(QStringLiteral("cameraAble")).toBool();
    m_alertMsg = reply.value(QStringLiteral("alertMsg")).toString();
    const QJsonValue firstTime = reply.value(QStringLiteral("autoRtnFirstTime"));
    m_autoRtnFirstTime = !firstTime.isUndefined() && !firstTime.isNull() ? qint64(firstTime.toDouble()) : -1;
    const QJsonValue vehicleValue = reply.value(QStringLiteral("vehicle"));
    if (!isObject(vehicleValue)) {
        qCWarning(ThirdVehicleInfoLog) << kInfoPath << "reply without a vehicle object";
        Q_EMIT dataChanged();
        return;
    }
    m_vehicle.setVehicle(VehicleModel::fromJson(objectOf(vehicleValue)));

    const QJsonValue shop = reply.value(QStringLiteral("innerShopStation"));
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
    m_currentPlan = CurrentPlan::fromJson(isObject(plan) ? objectOf(plan) : QJsonObject());

    const QList<TravelStation> stops = m_currentPlan.travelStations.value_or(QList<TravelStation>());
    if (useLoading && !stops.isEmpty())
        m_quickStation = stops.first();
    m_lastArrivedIndex = -1;
    for (int i = 0; i < stops.size(); ++i) {
        if (stops.at(i).isArrived)
            m_lastArrivedIndex = i;
    }

    const auto status = vehicle().openStatus;
    if (status == VehicleStatus::StartupInProgress || status == VehicleStatus::ShutdownInProgress) {
        scheduleRepoll();
    } else {
        // The change is over: a re-poll an earlier reply scheduled has nothing left to follow.
        m_repoll.stop();
        if (useLoading && m_map && vehicle().location)
            moveCameraToVehicle();
    }

    auto &navigator = pagekit::Navigator::instance();
    if (closesSheet(navigator.isBottomSheetOpen(), m_chooserOpen, navigator.currentRoute(), vehicle()))
        navigator.back();

    m_startUpStatus = nextStartUpStatus(vehicle(), m_startUpStatus);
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
    const Location &location = *vehicle().location;
    CameraPosition position;
    position.target = LatLng(location.lat.value_or(0) - UIUtil::devicePixelRatio() * 0.01 / 3, location.lng.value_or(0));
    position.zoom = kCameraZoom;
    m_map->moveCamera(position, true);
}

StartUpStatus ThirdVehicleInfoController::nextStartUpStatus(const VehicleModel &vehicle, StartUpStatus previous)
{
    if (vehicle.operateAble.value_or(false))
        return StartUpStatus::completed;
    if (vehicle.networkStatus == 1)
        return StartUpStatus::Initializing;
    if (vehicle.openStatus == VehicleStatus::Startup)
        return StartUpStatus::connecting;
    if (vehicle.openStatus == VehicleStatus::Shutdown || vehicle.openStatus == VehicleStatus::StartupInProgress)
        return StartUpStatus::starting;
    return previous;
}

double ThirdVehicleInfoController::markerRotation(double heading)
{
    return heading / std::numbers::pi * -180.0 + 90.0;
}

bool ThirdVehicleInfoController::closesSheet(bool sheetOpen, bool chooserOpen, const QString &currentRoute,
                                             const VehicleModel &vehicle)
{
    if (!sheetOpen || chooserOpen || !currentRoute.contains(kRouteName))
        return false;
    const bool operable = vehicle.operateAble.value_or(false);
    return (operable && vehicle.openStatus == VehicleStatus::Startup)
        || (!operable && vehicle.openStatus == VehicleStatus::Shutdown);
}

QMap<QString, MapPolyline> ThirdVehicleInfoController::createPolylines(const CurrentPlan &plan)
{
    QMap<QString, MapPolyline> lines;
    if (!plan.id || !plan.points)
        return lines;
    for (const QJsonValue &segment : *plan.points) {
        MapPolyline line;
        line.id = plugins::map_view::generateMapId("route");
        for (const QJsonValue &point : segment.toArray()) {
            const QJsonObject p = point.toObject();
            line.points.append(LatLng(p.value(QStringLiteral("lat")).toDouble(), p.value(QStringLiteral("lng")).toDouble()));
        }
        line.width = 7;
        line.geodesic = true;
        line.texture = MapBitmap::fromAsset(QStringLiteral("assets/public/texture.png"));
        lines.insert(line.id, line);
    }
    return lines;
}

QList<MapMarker> ThirdVehicleInfoController::composeMarkers(const VehicleModel &vehicle, const CurrentPlan &plan,
                                                            const QList<DepartPoint> &points,
                                                            const std::optional<QList<QByteArray>> &bubbles)
{
    QList<MapMarker> markers;
    if (vehicle.location) {
        MapMarker m;
        m.id = QStringLiteral("vehicle");
        m.icon = MapBitmap::fromAsset(QStringLiteral("assets/images/vehicle_marker.png"));
        m.anchor = {0.5, 0.5};
        m.position = LatLng(vehicle.location->lat.value_or(0), vehicle.location->lng.value_or(0));
        m.rotation = markerRotation(vehicle.heading.value_or(0.0));
        m.zIndex = 999;
        m.title = vehicle.name.value_or(QString());
        markers.append(m);
    }
    if (hasTarget(plan)) {
        const CurrentTarget &t = *plan.currentTarget;
        MapMarker m;
        m.id = QStringLiteral("target");
        m.icon = MapBitmap::fromAsset(QStringLiteral("assets/images/station_icon.png"));
        m.anchor = {0.5, 1.0};
        m.position = LatLng(t.lat.value_or(0), t.lon.value_or(0));
        m.title = t.name.value_or(QString());
        markers.append(m);
    }
    if (bubbles && bubbles->size() == points.size()) {
        for (int i = 0; i < points.size(); ++i) {
            MapMarker m;
            m.id = QStringLiteral("depart-%1").arg(i);
            m.icon = MapBitmap::fromPngBytes(bubbles->at(i));
            m.anchor = {0.5, 0.5};
            m.position = LatLng(points.at(i).lat.value_or(0), points.at(i).lon.value_or(0));
            m.title = std::nullopt; // no information window
            markers.append(m);
        }
    }
    return markers;
}

void ThirdVehicleInfoController::addMarker()
{
    const VehicleModel vehicleNow = vehicle();
    const CurrentPlan plan = m_currentPlan;
    const QList<DepartPoint> points = m_departPoints;
    const auto publish = [this, vehicleNow, plan, points](const std::optional<QList<QByteArray>> &bubbles) {
        if (isClosed())
            return;
        // Each build replaces the whole list when it finishes: the last one to finish wins.
        m_markers = composeMarkers(vehicleNow, plan, points, bubbles);
        Q_EMIT markersChanged();
    };
    if (points.size() <= 1) {
        publish(std::nullopt);
        return;
    }
    QList<CustomMarkerViewModel> bubbles;
    for (qsizetype i = 0; i < points.size(); ++i)
        bubbles.append({QColor::fromRgba(0xFFFF9800), QStringLiteral("发"), std::nullopt, QColor(Qt::transparent), std::nullopt});
    MapImageUtil::getImagesWithConfig(bubbles, this, publish);
}

void ThirdVehicleInfoController::addPolylines()
{
    m_polylines = createPolylines(m_currentPlan);
    Q_EMIT polylinesChanged();
}

// --- commands --------------------------------------------------------------------------------

namespace {

QVariantMap vehicleArgument(const VehicleModel &vehicle)
{
    return {{QStringLiteral("vehicle"), QVariant::fromValue(vehicle)}};
}

pagekit::RouteOptions withoutSwipeBack()
{
    pagekit::RouteOptions options;
    options.popGesture = false;
    return options;
}

/// A tile of the choosers: its icon, label and colour, and the Bluetooth tag when it has one.
DialogWidget tile(const QString &icon, const QString &label, const QString &color, bool bold,
                  std::optional<bool> bleTag = std::nullopt)
{
    QVariantMap properties{{QStringLiteral("icon"), icon}, {QStringLiteral("label"), label},
                           {QStringLiteral("tint"), color}, {QStringLiteral("bold"), bold},
                           {QStringLiteral("showTag"), bleTag.has_value()},
                           {QStringLiteral("tagSupported"), bleTag.value_or(false)}};
    return {QUrl(QStringLiteral("qrc:/qt/qml/App/modules/third_vehicle_info/views/VehicleChooserTile.qml")), properties};
}

} // namespace

void ThirdVehicleInfoController::trackChooser()
{
    m_chooserOpen = true;
    pagekit::Route *sheet = pagekit::Navigator::instance().topRoute();
    auto *connection = new QMetaObject::Connection;
    *connection = connect(&pagekit::Navigator::instance(), &pagekit::Navigator::routeRemoved, this,
                          [this, sheet, connection](pagekit::Route *route, pagekit::Route::Exit) {
                              if (route != sheet)
                                  return;
                              m_chooserOpen = false;
                              disconnect(*connection);
                              delete connection;
                          });
}

void ThirdVehicleInfoController::postCommand(const QString &path, std::function<void()> after)
{
    CommonUtil::showLoading();
    const QVariantMap form{{QStringLiteral("vehicleId"), vehicle().id.value_or(0)}};
    HttpUtil::create()->post(
        path, form, this,
        [this, after = std::move(after)](const HttpUtil::Reply &reply) {
            if (!HttpUtil::succeeded(reply)) {
                CommonUtil::dismissLoading();
                return;
            }
            QTimer::singleShot(2, this, [this, after] {
                if (!isClosed())
                    after();
                CommonUtil::dismissLoading();
            });
        },
        {.useLoading = true});
}

void ThirdVehicleInfoController::changeVehiclePowerStatus()
{
    const VehicleModel &v = vehicle();
    if (v.electricStatus.value_or(-2) < 0) {
        CommonUtil::showToast(QStringLiteral("设备离线！请使用车辆实体按键开关机"));
        return;
    }
    QString path;
    QString question;
    if (v.openStatus == VehicleStatus::Shutdown) {
        path = kOpenPath;
        question = QStringLiteral("确认开机?");
    } else if (v.openStatus == VehicleStatus::Startup) {
        path = kClosePath;
        question = QStringLiteral("确认关机?");
    } else {
        return;
    }
    LogUtil::recordLog(QStringLiteral("power_state_change"),
                       {{QStringLiteral("vid"), v.id.value_or(0)}, {QStringLiteral("msg"), path}});
    DialogUtil::showDialog({.title = question, .onConfirm = pagekit::guarded(this, [this, path] {
                                postCommand(path, [this] {
                                    DialogUtil::showPowerWaiting(&m_vehicle);
                                    if (m_poll && !m_paused)
                                        getData(true);
                                });
                            })});
}

void ThirdVehicleInfoController::cabinetOpen()
{
    DialogUtil::showControlSheet(
        {tile(QStringLiteral("qrc:/assets/svg/edit_password.svg"), QStringLiteral("查看密码"), QStringLiteral("#333333"), false),
         tile(QStringLiteral("qrc:/assets/svg/remote_unlock.svg"), QStringLiteral("远程解锁"), QStringLiteral("#333333"), false)},
        {true, true}, pagekit::guarded(this, [this](int index, bool) { cabinetChosen(index); }));
    trackChooser();
}

void ThirdVehicleInfoController::cabinetChosen(int index)
{
    if (isClosed())
        return;
    if (index == 0) {
        pagekit::Navigator::instance().to(pagekit::builder<VehiclePasswordEditView>(), vehicleArgument(vehicle()));
        return;
    }
    DialogUtil::showDialog({.title = QStringLiteral("确认要打开货箱门锁?"), .onConfirm = pagekit::guarded(this, [this] {
                                postCommand(kCabinetPath, [this] { getData(true); });
                            })});
}

void ThirdVehicleInfoController::goControl()
{
    const VehicleModel &v = vehicle();
    const bool cellular = v.networkStatus.value_or(-1) >= 1;
    const bool ble = !v.bleName.value_or(QString()).isEmpty();
    const QString grey = QStringLiteral("#a6adbd");
    DialogUtil::showControlSheet(
        {tile(cellular ? QStringLiteral("qrc:/assets/svg/5g.svg") : QStringLiteral("qrc:/assets/svg/5g_error.svg"),
              QStringLiteral("5G遥控"), cellular ? QStringLiteral("#333333") : grey, true),
         tile(QStringLiteral("qrc:/assets/svg/ble.svg"), QStringLiteral("蓝牙"), ble ? QStringLiteral("#333333") : grey,
              false, ble)},
        {cellular, ble}, pagekit::guarded(this, [this](int index, bool longPress) { controlChosen(index, longPress); }));
    trackChooser();
}

void ThirdVehicleInfoController::controlChosen(int index, bool longPress)
{
    if (isClosed())
        return;
    if (index == 0) {
        // The permission's answer does not change what follows.
        toolkit::MethodChannel(QString::fromLatin1(plugins::permissions::kChannel),
                               toolkit::Binding::ensureInitialized().messenger())
            .invokeMethod(QString::fromLatin1(plugins::permissions::kRequest),
                          QVariantMap{{QStringLiteral("permission"), QStringLiteral("location")}}, this,
                          [this](const toolkit::MethodResult &) {
                              if (isClosed())
                                  return;
                              if (!m_ownPosition || m_ownPosition->latitude == 0) {
                                  CommonUtil::showToast(QStringLiteral("定位获取中,请稍后重试"));
                                  return;
                              }
                              checkOperationAble([this] {
                                  pagekit::Navigator::instance().to(pagekit::builder<VehicleControlView>(),
                                                                    vehicleArgument(vehicle()), withoutSwipeBack());
                              });
                          });
        return;
    }
    if (vehicle().bleName.value_or(QString()).isEmpty())
        return;
    plugins::BleAdapter::adapterState(this, [this, longPress](plugins::BleAdapterState state) {
        if (isClosed())
            return;
        if (state == plugins::BleAdapterState::turningOff) {
            CommonUtil::showToast(plugins::BleAdapter::stateName(state) + QStringLiteral("请检查蓝牙状态或蓝牙权限"));
            return;
        }
        // A link of an earlier control page is still up: nothing happens.
        if (BlueToothUtil::device)
            return;
        checkOperationAble(
            [this, longPress] {
                const QVariantMap arguments = vehicleArgument(vehicle());
                if (longPress)
                    pagekit::Navigator::instance().off(pagekit::builder<VehicleBleControlNewView>(), arguments, withoutSwipeBack());
                else
                    pagekit::Navigator::instance().off(pagekit::builder<VehicleBleControlView>(), arguments, withoutSwipeBack());
            },
            QStringLiteral("bluetooth"));
    });
}

void ThirdVehicleInfoController::checkOperationAble(std::function<void()> then, const QString &type)
{
    QVariantMap form{{QStringLiteral("vehicleId"), vehicle().id.value_or(0)}};
    if (type.isEmpty() && m_ownPosition) {
        form.insert(QStringLiteral("locationData"),
                    QString::number(m_ownPosition->latitude, 'f', QLocale::FloatingPointShortest) + QLatin1Char(',')
                        + QString::number(m_ownPosition->longitude, 'f', QLocale::FloatingPointShortest));
    } else if (!type.isEmpty()) {
        form.insert(QStringLiteral("type"), type);
    }
    HttpUtil::create()->post(
        kCheckPath, form, this,
        [this, then = std::move(then)](const HttpUtil::Reply &reply) {
            if (!HttpUtil::succeeded(reply))
                return;
            then();
        },
        {.useLoading = true});
}

void ThirdVehicleInfoController::goCamera()
{
    if (vehicle().openStatus != VehicleStatus::Startup && m_startUpStatus != StartUpStatus::completed) {
        CommonUtil::showToast(QStringLiteral("已关机无法进入"));
        return;
    }
    m_paused = true;
    pagekit::Navigator::instance()
        .to(pagekit::builder<CameraPlayView>(), vehicleArgument(vehicle()))
        .then(this, [this](const QVariant &) {
            if (!isClosed())
                m_paused = false;
        });
}

void ThirdVehicleInfoController::goTyre()
{
    pagekit::Navigator::instance().to(pagekit::builder<TirePressureInfoView>(), vehicleArgument(vehicle()));
}

void ThirdVehicleInfoController::startPlan()
{
    // Before the vehicle's data arrived the editor would open without stations, shop or plan.
    if (!m_loaded)
        return;
    if (!m_currentPlan.planStart) {
        goMultiStationTaskEdit();
        return;
    }
    DialogUtil::showDialog(
        {.title = QStringLiteral("确定要取消行程"), .cancelBtnTitle = QStringLiteral("再想想"),
         .confirmBtnTitle = QStringLiteral("确认"), .onConfirm = pagekit::guarded(this, [this] {
             const QVariantMap form{{QStringLiteral("vehicleId"), vehicle().id.value_or(0)},
                                    {QStringLiteral("id"), m_currentPlan.id.value_or(0)}};
             HttpUtil::create()->post(kCancelPlanPath, form, this, [this](const HttpUtil::Reply &reply) {
                 if (!HttpUtil::succeeded(reply))
                     return;
                 m_quickStation = TravelStation();
                 CommonUtil::showToast(QStringLiteral("行程已取消"));
                 getData(true);
             });
         })});
}

void ThirdVehicleInfoController::goMultiStationTaskEdit()
{
    const QVariantMap arguments{
        {QStringLiteral("currentPlan"), QVariant::fromValue(m_currentPlan)},
        {QStringLiteral("allStations"), QVariant::fromValue(m_allStations)},
        {QStringLiteral("autoRtnFirstTime"), m_autoRtnFirstTime},
        {QStringLiteral("shopStation"), QVariant::fromValue(m_shopStation)},
        {QStringLiteral("vehicle"), QVariant::fromValue(vehicle())},
        {QStringLiteral("quickTravelStation"), QVariant::fromValue(m_quickStation)},
    };
    pagekit::Navigator::instance().to(pagekit::builder<VehicleTaskEditView>(), arguments).then(this, [this](const QVariant &) {
        if (!isClosed())
            getData(true);
    });
}

// --- what the view shows ------------------------------------------------------------------------

QVariantMap ThirdVehicleInfoController::headerStrip(const QString &alertMsg, const TravelStation &standing,
                                                    const CurrentPlan &plan, const VehicleModel &vehicle)
{
    const int state = int(vehicle.workingState.value_or(0));
    if (!alertMsg.isEmpty())
        return {{QStringLiteral("kind"), QStringLiteral("alert")}, {QStringLiteral("text"), alertMsg}};
    if (standing.id) {
        return {{QStringLiteral("kind"), QStringLiteral("standing")}, {QStringLiteral("workingState"), state},
                {QStringLiteral("text"), QStringLiteral("当前停靠 【%1】").arg(standing.name.value_or(QString()))}};
    }
    if (!plan.currentTarget || !plan.currentTarget->id)
        return {{QStringLiteral("kind"), QString()}};
    const CurrentTarget &t = *plan.currentTarget;
    const QString name = t.name.value_or(QString());
    QVariantMap out{{QStringLiteral("kind"), QStringLiteral("target")}, {QStringLiteral("workingState"), state}};
    if (t.isArrived.value_or(false)) {
        out.insert(QStringLiteral("text"), QStringLiteral("车辆已到达 【%1】").arg(name));
    } else if (!plan.estimateArriveTime) {
        out.insert(QStringLiteral("text"), QStringLiteral("正在前往 【%1】").arg(name));
    } else {
        out.insert(QStringLiteral("before"), QStringLiteral("预计"));
        out.insert(QStringLiteral("time"), DateUtil::formatDateMs(*plan.estimateArriveTime * 1000, QStringLiteral("HH:mm")));
        out.insert(QStringLiteral("after"), QStringLiteral("到达 ") + name);
        out.insert(QStringLiteral("text"), QStringLiteral("预计%1到达 %2").arg(out.value(QStringLiteral("time")).toString(), name));
    }
    return out;
}

QVariantMap ThirdVehicleInfoController::header() const
{
    return headerStrip(m_alertMsg, m_standingStation, m_currentPlan, vehicle());
}

QVariantList ThirdVehicleInfoController::buttonsFor(const VehicleModel &v, StartUpStatus step)
{
    const auto status = v.openStatus;
    const bool off = status == VehicleStatus::Shutdown;
    const bool switching = status == VehicleStatus::StartupInProgress || status == VehicleStatus::ShutdownInProgress;
    QString powerColor = off ? QStringLiteral("#16c8c0") : QStringLiteral("#fb382a");
    if (v.electricStatus.value_or(-2) < 0)
        powerColor = QStringLiteral("#c9c9d0");
    const QString powerLabel = status ? UIUtil::getTextsWithOpenStatus(*status).value(1) : QString();
    const auto button = [](const char *key, const char *icon, const QString &color, bool busy, bool disabled,
                           const QString &label, bool labelGrey) {
        return QVariantMap{{QStringLiteral("key"), QString::fromLatin1(key)},
                           {QStringLiteral("icon"), QStringLiteral("qrc:/assets/svg/") + QLatin1String(icon)},
                           {QStringLiteral("color"), color}, {QStringLiteral("busy"), busy},
                           {QStringLiteral("disabled"), disabled}, {QStringLiteral("label"), label},
                           {QStringLiteral("labelGrey"), labelGrey}};
    };
    return {
        button("power", "power_icon.svg", powerColor, switching, false, powerLabel, false),
        button("tyre", "tire_icon.svg", QStringLiteral("#11c1a8"), false, false, QStringLiteral("胎压显示"), false),
        button("cabinet", "new_cabinet_icon.svg", QStringLiteral("#fe8014"), step < StartUpStatus::Initializing, off,
               QStringLiteral("车门解锁"), off),
        button("control", "control_icon.svg", QStringLiteral("#8489ff"), step != StartUpStatus::completed, off,
               QStringLiteral("遥控"), off),
    };
}

QVariantList ThirdVehicleInfoController::buttons() const
{
    return buttonsFor(vehicle(), m_startUpStatus);
}

QVariantMap ThirdVehicleInfoController::stateCard() const
{
    const VehicleModel &v = vehicle();
    const double battery = v.battery.value_or(0.0);
    QVariant latency;
    if (v.latency)
        latency = *v.latency == -1 ? QStringLiteral("--") : QStringLiteral("%1ms").arg(*v.latency);
    return {
        {QStringLiteral("stateText"), v.openStatus ? UIUtil::getTextsWithOpenStatus(*v.openStatus).value(0) : QString()},
        {QStringLiteral("batteryImage"), VehicleController::batteryImage(battery)},
        {QStringLiteral("charging"), v.chargeStatus == 1},
        {QStringLiteral("batteryText"), VehicleController::batteryText(battery)},
        {QStringLiteral("lockText"), v.cabinetLocked.value_or(false) ? QStringLiteral("关") : QStringLiteral("开")},
        {QStringLiteral("latency"), latency},
    };
}

QVariantMap ThirdVehicleInfoController::trip() const
{
    const QList<TravelStation> stops = m_currentPlan.travelStations.value_or(QList<TravelStation>());
    QVariantList rows;
    const int shown = m_expanded ? int(stops.size()) : std::min<int>(1, int(stops.size()));
    for (int i = 0; i < shown; ++i) {
        const TravelStation &s = stops.at(i);
        QString connector;
        if (m_expanded && i + 1 < stops.size()) {
            const TravelStation &next = stops.at(i + 1);
            connector = s.isFinish && !next.isFinish && !next.isArrived ? QStringLiteral("cover") : QStringLiteral("line");
        }
        rows.append(QVariantMap{{QStringLiteral("name"), s.name.value_or(QString())},
                                {QStringLiteral("cnt"), s.cnt.value_or(0) >= 1 ? QStringLiteral("%1件").arg(*s.cnt) : QString()},
                                {QStringLiteral("finished"), s.isFinish},
                                {QStringLiteral("arrived"), s.isArrived},
                                {QStringLiteral("connector"), connector},
                                {QStringLiteral("tall"), m_expanded && i + 1 < stops.size()}});
    }
    QString toggle;
    if (stops.size() >= 2)
        toggle = m_expanded ? QStringLiteral("收起") : QStringLiteral("展开还有%1个站点").arg(stops.size() - 1);
    return {{QStringLiteral("started"), m_currentPlan.planStart},
            {QStringLiteral("rows"), rows},
            {QStringLiteral("count"), int(stops.size())},
            {QStringLiteral("expanded"), m_expanded},
            {QStringLiteral("lastArrivedIndex"), m_lastArrivedIndex},
            {QStringLiteral("toggleText"), toggle}};
}

ThirdVehicleInfoController::SheetExtents ThirdVehicleInfoController::sheetExtents(int stops, bool expanded, double bottomInset,
                                                                                  double unit, double screenHeight)
{
    const double content = bottomInset + (stops >= 1 ? 410 : 360) * unit + (expanded ? stops : 1) * 40 * unit
        + (stops >= 1 ? 30 * unit : 0);
    const double g = std::min(380 * unit / screenHeight, 1.0);
    const double c = content / screenHeight;
    return {std::max(g, std::min(c, 1.0)), std::min(g, c)};
}

QVariantMap ThirdVehicleInfoController::sheetExtent() const
{
    return {{QStringLiteral("initial"), m_sheetExtent.initial}, {QStringLiteral("min"), m_sheetExtent.min}};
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
    m_sheetPageHeight = std::max(1.0, height);
    updateSheetExtent();
}

void ThirdVehicleInfoController::updateSheetExtent()
{
    const auto e = sheetExtents(int(m_currentPlan.travelStations.value_or(QList<TravelStation>()).size()), m_expanded,
                                m_sheetBottomInset, m_sheetUnit, m_sheetPageHeight);
    if (e.initial == m_sheetExtent.initial && e.min == m_sheetExtent.min)
        return;
    m_sheetExtent = e;
    Q_EMIT sheetExtentChanged();
}

} // namespace app
