#pragma once

#include "modules/vehicle_task_edit/controllers/vehicle_task_edit_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the VehicleTaskEdit page's controller lazily for the route table.
class VehicleTaskEditBinding : public pagekit::LazyBinding<VehicleTaskEditController>
{
};

} // namespace app
