#pragma once

#include "modules/vehicle_location_map/controllers/vehicle_location_map_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the VehicleLocationMap page's controller lazily for the route table.
class VehicleLocationMapBinding : public pagekit::LazyBinding<VehicleLocationMapController>
{
};

} // namespace app
