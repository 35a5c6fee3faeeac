/*
 * Supplies the vehicle-specific steps of a generic station list. The base class handles records as
 * QVariant: parseRecord() wraps a VehicleModel in one, and arrange(), rowOf() and openRecord()
 * unwrap it again before passing it to the typed methods. All these hooks have to agree on that
 * type, because a QVariant holding something unrelated unwraps to a default vehicle without any
 * error.
 */
#include "modules/vehicle/controllers/vehicle_controller.h"

#include "modules/common/vehicle_display.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"

namespace app {

VehicleController::VehicleController(QObject *parent)
    : StationListController(kPath, QStringLiteral("vehicles"), parent)
{
}

QList<VehicleModel> VehicleController::sortState(const QList<VehicleModel> &vehicles)
{
    return regroupByWorkingState(vehicles, [](const VehicleModel &v) { return v.workingState; });
}

QList<VehicleModel> VehicleController::vehicles(int status) const
{
    QList<VehicleModel> out;
    for (const QVariant &record : records(status))
        out.append(record.value<VehicleModel>());
    return out;
}

void VehicleController::jumpDetail(const VehicleModel &vehicle)
{
    // A detail controller left over from an earlier visit would show its old vehicle.
    PageRegistry::removeController(PageRoutes::kVehicleDetail);
    // The whole vehicle travels as an argument, and this has to follow the removal above so that
    // the new visit does not meet the old controller.
    PageRegistry::to(PageRoutes::kVehicleDetail, {{QStringLiteral("vehicle"), QVariant::fromValue(vehicle)}});
}

QVariantMap VehicleController::vehicleRow(const VehicleModel &vehicle)
{
    // A missing battery level counts as 0, and the image and the text are both derived from this
    // one value so they cannot disagree.
    const double battery = vehicle.battery.value_or(0.0);
    return {
        {QStringLiteral("shortName"), VehicleDisplay::shortName(vehicle.name)},
        {QStringLiteral("workingState"), vehicle.workingState ? QVariant(*vehicle.workingState) : QVariant()},
        {QStringLiteral("workingStateTime"), vehicle.workingStateTime.value_or(0)},
        {QStringLiteral("batteryImage"), VehicleDisplay::batteryImage(battery)},
        {QStringLiteral("batteryText"), VehicleDisplay::batteryText(battery)},
        {QStringLiteral("unloadOrderCount"), vehicle.unloadOrderCount.value_or(0)},
        {QStringLiteral("loadedOrderCount"), vehicle.loadedOrderCount.value_or(0)},
        {QStringLiteral("maxOrderCount"), vehicle.maxOrderCount.value_or(0)},
    };
}

QVariant VehicleController::parseRecord(const QJsonObject &json) const
{
    return QVariant::fromValue(VehicleModel::fromJson(json));
}

QVariantList VehicleController::arrange(const QVariantList &records) const
{
    QList<VehicleModel> list;
    for (const QVariant &record : records)
        list.append(record.value<VehicleModel>());
    // The sorted vehicles are wrapped again, since the base class takes the list back in its
    // generic form.
    QVariantList out;
    for (const VehicleModel &vehicle : sortState(list))
        out.append(QVariant::fromValue(vehicle));
    return out;
}

QVariantMap VehicleController::rowOf(const QVariant &record) const
{
    return vehicleRow(record.value<VehicleModel>());
}

void VehicleController::openRecord(const QVariant &record)
{
    jumpDetail(record.value<VehicleModel>());
}

} // namespace app
