#include "modules/vehicle/controllers/vehicle_controller.h"

#include "modules/vehicle/views/vehicle_view.h"
#include "modules/vehicle_detail/controllers/vehicle_detail_controller.h"
#include "modules/vehicle_detail/views/vehicle_detail_view.h"
#include "pagekit/container.h"
#include "pagekit/navigator.h"

#include <QLocale>

#include <cmath>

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
    pagekit::Container::instance().remove<VehicleDetailController>();
    pagekit::Navigator::instance().to(pagekit::builder<VehicleDetailView>(),
                                      {{QStringLiteral("vehicle"), QVariant::fromValue(vehicle)}});
}

QString VehicleController::shortName(const OptText &name)
{
    if (!name)
        return {};
    return name->mid(name->lastIndexOf(QLatin1Char('-')) + 1);
}

QString VehicleController::batteryText(double battery)
{
    QString text = QString::number(battery, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && std::isfinite(battery))
        text += QStringLiteral(".0");
    return text + QLatin1Char('%');
}

QString VehicleController::batteryImage(double battery)
{
    return VehicleView::getBatteryVAssetImage(qint64(std::floor(battery)));
}

QVariantMap VehicleController::vehicleRow(const VehicleModel &vehicle)
{
    const double battery = vehicle.battery.value_or(0.0);
    return {
        {QStringLiteral("shortName"), shortName(vehicle.name)},
        {QStringLiteral("workingState"),
         vehicle.workingState ? QVariant(*vehicle.workingState) : QVariant()},
        {QStringLiteral("workingStateTime"), vehicle.workingStateTime.value_or(0)},
        {QStringLiteral("batteryImage"), batteryImage(battery)},
        {QStringLiteral("batteryText"), batteryText(battery)},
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
