#pragma once

#include "modules/vehicle_control/controllers/vehicle_control_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the VehicleControl page's controller lazily for the route table.
class VehicleControlBinding : public pagekit::LazyBinding<VehicleControlController>
{
};

} // namespace app
