/*
 * Turns a vehicle list reply into models, keeping a failed or malformed reply (nullopt) apart from
 * a valid but empty list.
 */
#include "modules/common/tenant_vehicles.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(TenantVehiclesLog, "app.tenant_vehicles")

namespace app {

std::optional<QList<VehicleModel>> TenantVehicles::of(const HttpUtil::Reply &reply)
{
    if (!HttpUtil::succeeded(reply))
        return std::nullopt;
    const QJsonValue list = reply->value(QStringLiteral("vehicles"));
    if (!list.isArray()) {
        qCWarning(TenantVehiclesLog) << kPath << "reply without a vehicle list";
        return std::nullopt;
    }
    QList<VehicleModel> vehicles;
    for (const QJsonValue &entry : list.toArray()) {
        // Entries that are not objects are skipped without a warning, so the result can be shorter
        // than the server's array.
        if (entry.isObject())
            vehicles.append(VehicleModel::fromJson(entry.toObject()));
    }
    return vehicles;
}

} // namespace app
