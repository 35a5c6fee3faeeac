#include "modules/common/tenant_vehicles.h"

#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(TenantVehiclesLog, "app.tenant_vehicles")

namespace app {

std::optional<QList<VehicleModel>> TenantVehicles::of(const HttpUtil::Reply &reply)
{
    if (!HttpUtil::succeeded(reply))
        return std::nullopt;
    const QVariant list = reply->value(QStringLiteral("vehicles"));
    if (list.typeId() != QMetaType::QVariantList) {
        qCWarning(TenantVehiclesLog) << kPath << "reply without a vehicle list";
        return std::nullopt;
    }
    QList<VehicleModel> vehicles;
    for (const QVariant &entry : list.toList()) {
        if (entry.typeId() == QMetaType::QVariantMap)
            vehicles.append(VehicleModel::fromJson(QJsonObject::fromVariantMap(entry.toMap())));
    }
    return vehicles;
}

} // namespace app
