#pragma once

#include "modules/vehicle/controllers/vehicle_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the Vehicle page's controller lazily for the route table.
class VehicleBinding : public pagekit::LazyBinding<VehicleController>
{
};

} // namespace app
