#pragma once

#include "modules/vehicle_ble_control/controllers/vehicle_ble_control_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the VehicleBleControl page's controller lazily for the route table.
class VehicleBleControlBinding : public pagekit::LazyBinding<VehicleBleControlController>
{
};

} // namespace app
