#pragma once

#include "modules/vehicle_ble_control_new/controllers/vehicle_ble_control_new_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the VehicleBleControlNew page's controller lazily for the route table.
class VehicleBleControlNewBinding : public pagekit::LazyBinding<VehicleBleControlNewController>
{
};

} // namespace app
