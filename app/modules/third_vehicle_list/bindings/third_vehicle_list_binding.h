#pragma once

#include "modules/third_vehicle_list/controllers/third_vehicle_list_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the ThirdVehicleList page's controller lazily for the route table.
class ThirdVehicleListBinding : public pagekit::LazyBinding<ThirdVehicleListController>
{
};

} // namespace app
