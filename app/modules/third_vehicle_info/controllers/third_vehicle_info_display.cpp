/*
 * Works out what the vehicle page shows from the vehicle, its plan and a few values the controller
 * passes in. The functions keep no state: each takes its input as arguments and returns a finished
 * value, with missing optional fields replaced by defaults. The one value that carries over
 * between loads is the start-up step, which the controller stores, hands back to nextStartUpStatus
 * with the next vehicle and passes to buttons. The same functions decide when the power sheet may
 * close and build the map's markers and lines.
 */
#include "modules/third_vehicle_info/controllers/third_vehicle_info_display.h"

#include "modules/common/vehicle_display.h"
#include "utils/common_util.h"
#include "utils/date_util.h"
#include "utils/ui_util.h"

#include <QJsonArray>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace app {

using plugins::map_view::LatLng;
using plugins::map_view::MapBitmap;
using plugins::map_view::MapMarker;
using plugins::map_view::MapPolyline;

namespace {

// A target object whose fields are all unset counts as no target. For optional fields presence
// matters, not value: an isArrived of false is still enough. This is looser than headerStrip,
// which insists on an id.
bool hasTarget(const CurrentPlan &plan)
{
    const auto &t = plan.currentTarget;
    return t && (t->id || t->name || t->lat || t->lon || t->isFinish || t->isArrived || t->cnt);
}

/// A tile of the choosers: its icon, label and colour, and the Bluetooth tag when it has one.
DialogWidget tile(const QString &icon, const QString &label, const QString &color, bool bold,
                  std::optional<bool> bleTag = std::nullopt)
{
    // Three cases for the tag: no bleTag hides it, true shows it as supported, and false shows it
    // as unsupported.
    QVariantMap properties{{QStringLiteral("icon"), icon},
                           {QStringLiteral("label"), label},
                           {QStringLiteral("tint"), color},
                           {QStringLiteral("bold"), bold},
                           {QStringLiteral("showTag"), bleTag.has_value()},
                           {QStringLiteral("tagSupported"), bleTag.value_or(false)}};
    return {QUrl(QStringLiteral("qrc:/qt/qml/App/modules/third_vehicle_info/views/VehicleChooserTile.qml")),
            properties};
}

} // namespace

// The first match wins: an alert, then the station the vehicle stands at, then the trip's target.
// With none of them the strip comes back with its default, unset kind.
VehicleHeaderStrip ThirdVehicleInfoDisplay::headerStrip(const QString &alertMsg, const TravelStation &standing,
                                                        const CurrentPlan &plan, const VehicleModel &vehicle)
{
    const int state = int(vehicle.workingState.value_or(0));
    VehicleHeaderStrip out;
    if (!alertMsg.isEmpty()) {
        out.kind = QStringLiteral("alert");
        out.text = CommonUtil::oneLine(alertMsg);
        return out;
    }
    if (standing.id) {
        out.kind = QStringLiteral("standing");
        out.workingState = state;
        out.text = QStringLiteral("当前停靠 【%1】").arg(CommonUtil::oneLine(standing.name));
        return out;
    }
    // A target without an id is not announced, even if it has a name.
    if (!plan.currentTarget || !plan.currentTarget->id)
        return out;
    const CurrentTarget &t = *plan.currentTarget;
    const QString name = CommonUtil::oneLine(t.name);
    out.kind = QStringLiteral("target");
    out.workingState = state;
    if (t.isArrived.value_or(false)) {
        out.text = QStringLiteral("车辆已到达 【%1】").arg(name);
    } else if (!plan.estimateArriveTime) {
        out.text = QStringLiteral("正在前往 【%1】").arg(name);
    } else {
        out.before = QStringLiteral("预计");
        // The estimate is in seconds and the formatter takes milliseconds, hence the factor of
        // 1000.
        out.time = DateUtil::formatDateMs(*plan.estimateArriveTime * 1000, QStringLiteral("HH:mm"));
        out.after = QStringLiteral("到达 ") + name;
        // The same sentence in one piece, for example "预计14:05到达 A" from the parts "预计", "14:05"
        // and "到达 A". Passing both values to one arg call keeps a "%1" inside a station name from
        // being replaced.
        out.text = QStringLiteral("预计%1到达 %2").arg(out.time, name);
    }
    return out;
}

QList<VehicleActionButton> ThirdVehicleInfoDisplay::buttons(const VehicleModel &v, StartUpStatus step)
{
    // May be empty. An empty optional equals no enumerator, so an unknown status is neither off
    // nor switching, and the power button gets the red colour and no label.
    const auto status = v.openStatus;
    const bool off = status == VehicleStatus::Shutdown;
    const bool switching = status == VehicleStatus::StartupInProgress || status == VehicleStatus::ShutdownInProgress;
    QString powerColor = off ? QStringLiteral("#16c8c0") : QStringLiteral("#fb382a");
    // Comes after the on/off colour so that it overrides it. A missing electricStatus reads as -2
    // and so also gives grey. Only the colour changes; the button is not marked disabled.
    if (v.electricStatus.value_or(-2) < 0)
        powerColor = QStringLiteral("#c9c9d0");
    const QString powerLabel = status ? UIUtil::getTextsWithOpenStatus(*status).value(1) : QString();
    const auto button = [](const char *key, const char *icon, const QString &color, bool busy, bool disabled,
                           const QString &label, bool labelGrey) {
        return VehicleActionButton{QString::fromLatin1(key),
                                   QStringLiteral("qrc:/assets/svg/") + QLatin1String(icon),
                                   color,
                                   busy,
                                   disabled,
                                   label,
                                   labelGrey};
    };
    // The view gets the buttons in this order. While the vehicle starts, the cabinet button stops
    // being busy at Initializing, but the control button stays busy until completed. The "<"
    // relies on the order in which StartUpStatus declares its steps. Both are disabled and greyed
    // only when the vehicle is off.
    return {
        button("power", "power_icon.svg", powerColor, switching, false, powerLabel, false),
        button("tyre", "tire_icon.svg", QStringLiteral("#11c1a8"), false, false, QStringLiteral("胎压显示"), false),
        button("cabinet", "new_cabinet_icon.svg", QStringLiteral("#fe8014"), step < StartUpStatus::Initializing, off,
               QStringLiteral("车门解锁"), off),
        button("control", "control_icon.svg", QStringLiteral("#8489ff"), step != StartUpStatus::completed, off,
               QStringLiteral("遥控"), off),
    };
}

VehicleStateCard ThirdVehicleInfoDisplay::stateCard(const VehicleModel &v)
{
    const double battery = v.battery.value_or(0.0);
    VehicleStateCard card;
    card.stateText = v.openStatus ? UIUtil::getTextsWithOpenStatus(*v.openStatus).value(0) : QString();
    card.batteryImage = VehicleDisplay::batteryImage(battery);
    card.charging = v.chargeStatus == 1;
    card.batteryText = VehicleDisplay::batteryText(battery);
    // An unknown lock state is shown as open ("开"), the same as an unlocked one.
    card.lockText = v.cabinetLocked.value_or(false) ? QStringLiteral("关") : QStringLiteral("开");
    card.hasLatency = v.latency.has_value();
    // -1 is shown as "--" and 35 as "35ms". Without a value hasLatency is false and the text stays
    // empty.
    if (v.latency)
        card.latency = *v.latency == -1 ? QStringLiteral("--") : QStringLiteral("%1ms").arg(*v.latency);
    return card;
}

VehicleTrip ThirdVehicleInfoDisplay::trip(const CurrentPlan &plan, bool expanded, int lastArrivedIndex)
{
    const QList<TravelStation> stops = plan.travelStations.value_or(QList<TravelStation>());
    VehicleTrip out;
    // Collapsed, only the first stop is shown, and an empty plan gives no rows in either state.
    const int shown = expanded ? int(stops.size()) : std::min<int>(1, int(stops.size()));
    for (int i = 0; i < shown; ++i) {
        const TravelStation &s = stops.at(i);
        QString connector;
        if (expanded && i + 1 < stops.size()) {
            const TravelStation &next = stops.at(i + 1);
            // "cover" marks the stretch the vehicle is on: the stop before it is finished and the
            // next one neither finished nor arrived. With A and B finished and C untouched, A gets
            // "line", B gets "cover" and C, being last, gets none.
            connector = s.isFinish && !next.isFinish && !next.isArrived ? QStringLiteral("cover")
                                                                        : QStringLiteral("line");
        }
        // The count is dereferenced only after value_or(0) >= 1 has shown that it is present; zero
        // or a missing count leaves the text empty.
        out.rows.append({s.name.value_or(QString()),
                         s.cnt.value_or(0) >= 1 ? QStringLiteral("%1件").arg(*s.cnt) : QString(), s.isFinish,
                         s.isArrived, connector, expanded && i + 1 < stops.size()});
    }
    // The first stop is already visible, so four stops offer "展开还有3个站点". With fewer than two there
    // is nothing to unfold and the text stays empty.
    if (stops.size() >= 2)
        out.toggleText = expanded ? QStringLiteral("收起") : QStringLiteral("展开还有%1个站点").arg(stops.size() - 1);
    out.started = plan.planStart;
    out.count = int(stops.size());
    out.expanded = expanded;
    out.lastArrivedIndex = lastArrivedIndex;
    return out;
}

// Returns two shares of the page height, the larger first. For 3 stops, expanded, with no inset,
// unit 1 and height 800, the content is 410 + 120 + 30 = 560, so c = 0.7 and g = 380 / 800 =
// 0.475, giving {0.7, 0.475}. The height must not be 0.
VehicleSheetExtents ThirdVehicleInfoDisplay::sheetExtents(int stops, bool expanded, double bottomInset, double unit,
                                                          double screenHeight)
{
    const double content = bottomInset + (stops >= 1 ? 410 : 360) * unit + (expanded ? stops : 1) * 40 * unit
                           + (stops >= 1 ? 30 * unit : 0);
    const double g = std::min(380 * unit / screenHeight, 1.0);
    const double c = content / screenHeight;
    // Content shorter than the 380-unit base swaps the roles. With no stops, expanded, the same
    // page gives c = 360 / 800 = 0.45, so the result is {0.475, 0.45}. The first share stays at or
    // above the second and neither exceeds 1.
    return {std::max(g, std::min(c, 1.0)), std::min(g, c)};
}

// The tests run from the furthest step back, so the order matters: an operable vehicle is
// completed whatever its other fields say, and networkStatus 1 outranks openStatus.
StartUpStatus ThirdVehicleInfoDisplay::nextStartUpStatus(const VehicleModel &vehicle, StartUpStatus previous)
{
    if (vehicle.operateAble.value_or(false))
        return StartUpStatus::completed;
    if (vehicle.networkStatus == 1)
        return StartUpStatus::Initializing;
    if (vehicle.openStatus == VehicleStatus::Startup)
        return StartUpStatus::connecting;
    if (vehicle.openStatus == VehicleStatus::Shutdown || vehicle.openStatus == VehicleStatus::StartupInProgress)
        return StartUpStatus::starting;
    // Other states, such as ShutdownInProgress or a missing status, say nothing about the
    // start-up, so the step stays where it was.
    return previous;
}

// True only when the page's own power sheet is on top, lies directly over that page, and the power
// change has come to its end.
bool ThirdVehicleInfoDisplay::closesSheet(const QList<StackedRoute> &stack, quint64 pageId, quint64 sheetId,
                                          bool chooserOpen, const QString &pageRoute, const VehicleModel &vehicle)
{
    if (sheetId == 0 || chooserOpen || stack.size() < 2)
        return false;
    const StackedRoute &top = stack.at(stack.size() - 1);
    const StackedRoute &under = stack.at(stack.size() - 2);
    // The ids are compared as well as the kinds, so a sheet opened by another page of the same
    // route is left alone.
    if (top.id != sheetId || top.kind != pagekit::Route::Kind::BottomSheet)
        return false;
    if (under.id != pageId || under.kind != pagekit::Route::Kind::Page || !under.name.contains(pageRoute))
        return false;
    // Startup alone is not enough: a vehicle that is on but not yet operable keeps the sheet open.
    // Likewise, Shutdown closes it only once the vehicle is no longer operable.
    const bool operable = vehicle.operateAble.value_or(false);
    return (operable && vehicle.openStatus == VehicleStatus::Startup)
           || (!operable && vehicle.openStatus == VehicleStatus::Shutdown);
}

// Converts radians to degrees, reverses the direction of turning and adds a quarter turn: 0 gives
// 90, pi/2 gives 0 and pi gives -90. A missing heading is passed in as 0 and so also gives 90.
double ThirdVehicleInfoDisplay::markerRotation(double heading)
{
    return heading / std::numbers::pi * -180.0 + 90.0;
}

QMap<QString, MapPolyline> ThirdVehicleInfoDisplay::createPolylines(const CurrentPlan &plan)
{
    QMap<QString, MapPolyline> lines;
    if (!plan.id || !plan.points)
        return lines;
    // Points holds one array per segment, each a list of objects with lat and lng, and every
    // segment becomes its own line. A segment that is not an array converts to an empty one and
    // gives a line without points.
    for (const QJsonValue &segment : *plan.points) {
        MapPolyline line;
        // The id is also the key in the returned map, so segments sharing an id would overwrite
        // each other.
        line.id = plugins::map_view::generateMapId("route");
        for (const QJsonValue &point : segment.toArray()) {
            const QJsonObject p = point.toObject();
            line.points.append(
                LatLng(p.value(QStringLiteral("lat")).toDouble(), p.value(QStringLiteral("lng")).toDouble()));
        }
        line.width = 7;
        line.geodesic = true;
        line.texture = MapBitmap::fromAsset(QStringLiteral("assets/public/texture.png"));
        lines.insert(line.id, line);
    }
    return lines;
}

QList<MapMarker> ThirdVehicleInfoDisplay::composeMarkers(const VehicleModel &vehicle, const CurrentPlan &plan,
                                                         const QList<DepartPoint> &points,
                                                         const std::optional<QList<QByteArray>> &bubbles)
{
    QList<MapMarker> markers;
    if (vehicle.location) {
        MapMarker m;
        m.id = QStringLiteral("vehicle");
        m.icon = MapBitmap::fromAsset(QStringLiteral("assets/images/vehicle_marker.png"));
        // The vehicle icon is centred on its position so that it turns on the spot. The target's
        // icon below is anchored at its bottom centre, so its foot marks the place.
        m.anchor = {0.5, 0.5};
        m.position = LatLng(vehicle.location->lat.value_or(0), vehicle.location->lng.value_or(0));
        m.rotation = markerRotation(vehicle.heading.value_or(0.0));
        // Keeps the vehicle above the other markers, which set no zIndex, when they overlap.
        m.zIndex = 999;
        m.title = vehicle.name.value_or(QString());
        markers.append(m);
    }
    if (hasTarget(plan)) {
        // Safe to dereference only because hasTarget has found currentTarget set.
        const CurrentTarget &t = *plan.currentTarget;
        MapMarker m;
        m.id = QStringLiteral("target");
        m.icon = MapBitmap::fromAsset(QStringLiteral("assets/images/station_icon.png"));
        m.anchor = {0.5, 1.0};
        m.position = LatLng(t.lat.value_or(0), t.lon.value_or(0));
        m.title = t.name.value_or(QString());
        markers.append(m);
    }
    // Images and points are paired by index, so a missing list or a different length leaves out
    // all departure markers.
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

QList<CustomMarkerViewModel> ThirdVehicleInfoDisplay::departureBubbles(qsizetype count)
{
    QList<CustomMarkerViewModel> bubbles;
    // The entries are identical, but there is one per departure point, because composeMarkers
    // expects as many images as points.
    for (qsizetype i = 0; i < count; ++i)
        bubbles.append(
            {QColor::fromRgba(0xFFFF9800), QStringLiteral("发"), std::nullopt, QColor(Qt::transparent), std::nullopt});
    return bubbles;
}

VehicleChooser ThirdVehicleInfoDisplay::cabinetChooser()
{
    // The tiles' order is the index cabinetChosen receives. The second list holds one flag per
    // tile in the same order, so both lists must change together.
    return {{tile(QStringLiteral("qrc:/assets/svg/edit_password.svg"), QStringLiteral("查看密码"),
                  QStringLiteral("#333333"), false),
             tile(QStringLiteral("qrc:/assets/svg/remote_unlock.svg"), QStringLiteral("远程解锁"),
                  QStringLiteral("#333333"), false)},
            {true, true}};
}

VehicleChooser ThirdVehicleInfoDisplay::controlChooser(const VehicleModel &v)
{
    // A missing networkStatus reads as -1 and counts as no cellular link. Bluetooth depends only
    // on the vehicle having a non-empty bleName. Each result sets both its tile's colour and its
    // flag in the second list.
    const bool cellular = v.networkStatus.value_or(-1) >= 1;
    const bool ble = !v.bleName.value_or(QString()).isEmpty();
    const QString grey = QStringLiteral("#a6adbd");
    return {{tile(cellular ? QStringLiteral("qrc:/assets/svg/5g.svg") : QStringLiteral("qrc:/assets/svg/5g_error.svg"),
                  QStringLiteral("5G遥控"), cellular ? QStringLiteral("#333333") : grey, true),
             tile(QStringLiteral("qrc:/assets/svg/ble.svg"), QStringLiteral("蓝牙"),
                  ble ? QStringLiteral("#333333") : grey, false, ble)},
            {cellular, ble}};
}

} // namespace app
