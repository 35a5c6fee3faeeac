#pragma once

#include "modules/third_vehicle_info/controllers/third_vehicle_info_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the ThirdVehicleInfo page's controller lazily for the route table.
class ThirdVehicleInfoBinding : public pagekit::LazyBinding<ThirdVehicleInfoController>
{
};

} // namespace app
