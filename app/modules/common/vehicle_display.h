#pragma once

#include "data/models/json_fields.h"

#include <QString>

namespace app {

/// How the vehicle lists (the station's and the vehicle manager's) and the vehicle page write a
/// vehicle's name and battery.
class VehicleDisplay
{
public:
    VehicleDisplay() = delete;

    /// The part of the name after its last "-" (the whole name without one; "" without a name).
    [[nodiscard]] static QString shortName(const OptText &name);
    /// The battery in its shortest decimal form with at least one decimal, and "%": "85.0%".
    [[nodiscard]] static QString batteryText(double battery);
    /// The battery picture of a battery value: that of floor(battery).
    [[nodiscard]] static QString batteryImage(double battery);
    /// The battery picture of a whole-number battery n: floor(n / 30) 0 low, 1 middle, any other
    /// (a negative value too) full.
    [[nodiscard]] static QString batteryImageOf(qint64 battery);
};

} // namespace app
