/*
 * Keeps the list of a shop's vehicles: a good reply replaces the stored vehicles as a whole and
 * signals the view, which reads them back as ready-made card maps. Opening a row hands its vehicle
 * to the vehicle page, and the end of that page triggers a quiet reload. Each load takes a number
 * at its start and gives it back with its result, while the update check runs beside all this and
 * leaves the vehicles alone.
 */
#include "modules/third_vehicle_list/controllers/third_vehicle_list_controller.h"

#include "flows/app_update_check.h"
#include "modules/common/vehicle_display.h"
#include "pagekit/container.h"
#include "services/user_service.h"
#include "utils/common_util.h"
#include "utils/date_util.h"
#include "utils/http_util.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"

namespace app {

ThirdVehicleListController::ThirdVehicleListController(QObject *parent)
    : Controller(parent)
{
    // Read once, as the property is constant: a shop name that changes later is not picked up. A
    // missing service, a missing name and an empty name all end in the fallback below.
    if (const auto users = pagekit::Container::instance().find<UserService>())
        m_shopName = users->currentUser().shopName.value_or(QString());
    if (m_shopName.isEmpty())
        m_shopName = QStringLiteral("我的门店");
}

void ThirdVehicleListController::onReady()
{
    getData(true);
    checkUpdate();
}

void ThirdVehicleListController::checkUpdate()
{
    ++m_updateChecks;
    AppUpdateCheck::check(AppUpdateCheck::Form::PackageName, this, [](const AppUpdateCheck::Outcome &outcome) {
        if (outcome.offer && outcome.newer)
            AppUpdateCheck::showUpdate(*outcome.offer);
    });
}

QVariantList ThirdVehicleListController::rows() const
{
    QVariantList out;
    out.reserve(m_vehicles.size());
    for (const VehicleModel &vehicle : m_vehicles)
        out.append(rowOf(vehicle));
    return out;
}

void ThirdVehicleListController::getData(bool useLoading)
{
    // Both paths of the callback give this number back, so a failed load is ended too.
    const int load = m_loads->start();
    HttpUtil::create()->get(
        kPath, {}, this,
        [this, load](const HttpUtil::Reply &reply) {
            auto vehicles = TenantVehicles::of(reply);
            if (!vehicles) {
                m_loads->end(load, false);
                return;
            }
            // Replaced and announced before the load ends, so whatever follows the end finds the
            // new rows.
            m_vehicles = std::move(*vehicles);
            Q_EMIT vehiclesChanged();
            m_loads->end(load, true);
        },
        useLoading);
}

void ThirdVehicleListController::openRow(int index)
{
    if (index >= 0 && index < m_vehicles.size())
        jumpDetail(m_vehicles.at(index));
}

void ThirdVehicleListController::openOverviewMap()
{
    PageRegistry::to(PageRoutes::kVehicleOverviewMap);
}

void ThirdVehicleListController::jumpDetail(const VehicleModel &vehicle)
{
    // A page controller left from an earlier visit would show its old vehicle.
    PageRegistry::removeController(PageRoutes::kThirdVehicleInfo);
    // The QVariant holds its own copy of the vehicle, so a reload of the list cannot change what
    // the page was given.
    PageRegistry::to(PageRoutes::kThirdVehicleInfo, {{QStringLiteral("vehicle"), QVariant::fromValue(vehicle)}})
        .then(this, [this](const QVariant &) {
            // The page is gone: popped, or replaced by a Bluetooth control page.
            PageRegistry::removeController(PageRoutes::kThirdVehicleInfo);
            // This controller may itself have closed while the page was open; then there is no
            // list left to reload.
            if (!isClosed())
                getData(false);
        });
}

bool ThirdVehicleListController::isAlert(const VehicleModel &vehicle)
{
    // An unknown status differs from Shutdown, so a vehicle with a message and no status counts as
    // in alert.
    return !vehicle.alertMsg.value_or(QString()).isEmpty() && vehicle.openStatus != VehicleStatus::Shutdown;
}

QString ThirdVehicleListController::targetText(const TravelStation &target)
{
    const QString name = target.name.value_or(QString());
    if (target.isArrived)
        return QStringLiteral("车辆已到达 【%1】").arg(name);
    if (!target.estimateArriveTime)
        return QStringLiteral("正在前往 【%1】").arg(name);
    // The estimate is in seconds and the formatter takes milliseconds: 90 becomes 90000. Both
    // texts go through one arg() call, so a "%1" inside a station name is not replaced.
    return QStringLiteral("预计%1到达 【%2】")
        .arg(DateUtil::formatDateMs(*target.estimateArriveTime * 1000, QStringLiteral("HH:mm")), name);
}

QVariantMap ThirdVehicleListController::rowOf(const VehicleModel &vehicle)
{
    const double battery = vehicle.battery.value_or(0.0);
    const QString target = vehicle.currentTarget ? targetText(*vehicle.currentTarget) : QString();
    const QString standing =
        vehicle.currentAtStation
            ? QStringLiteral("当前停靠【%1】").arg(CommonUtil::oneLine(vehicle.currentAtStation->name))
            : QString();
    // Target and standing texts can both be filled; noInfo is true only when the vehicle has
    // neither. With an unknown status openStatus is a null QVariant, yet the state line still
    // shows.
    return {
        {QStringLiteral("shortName"), VehicleDisplay::shortName(vehicle.name)},
        {QStringLiteral("alert"), isAlert(vehicle)},
        {QStringLiteral("alertMsg"), vehicle.alertMsg.value_or(QString())},
        {QStringLiteral("openStatus"), vehicle.openStatus ? QVariant(int(*vehicle.openStatus)) : QVariant()},
        {QStringLiteral("batteryImage"), VehicleDisplay::batteryImage(battery)},
        {QStringLiteral("charging"), vehicle.chargeStatus == 1},
        {QStringLiteral("batteryText"), VehicleDisplay::batteryText(battery)},
        {QStringLiteral("showStateLine"), vehicle.openStatus != VehicleStatus::Shutdown},
        {QStringLiteral("workingState"), vehicle.workingState.value_or(0)},
        {QStringLiteral("targetText"), target},
        {QStringLiteral("standingText"), standing},
        {QStringLiteral("noInfo"), !vehicle.currentTarget && !vehicle.currentAtStation},
    };
}

} // namespace app
