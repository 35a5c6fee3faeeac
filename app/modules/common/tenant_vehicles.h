#pragma once

#include "data/models/vehicle_models.h"
#include "utils/http_util.h"

#include <QList>
#include <QString>

#include <optional>

namespace app {

/// The vehicle manager's vehicles as "/veh_manager/get_vehicles" lists them, for the vehicle
/// list and the overview map.
class TenantVehicles
{
public:
    TenantVehicles() = delete;

    static inline const QString kPath = QStringLiteral("/veh_manager/get_vehicles");

    /// The vehicles of a reply with status 0 and a "vehicles" list, in the server's order; none
    /// for any other reply.
    [[nodiscard]] static std::optional<QList<VehicleModel>> of(const HttpUtil::Reply &reply);
};

} // namespace app
