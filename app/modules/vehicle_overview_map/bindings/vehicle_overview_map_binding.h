#pragma once

#include "modules/vehicle_overview_map/controllers/vehicle_overview_map_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the VehicleOverviewMap page's controller lazily for the route table.
class VehicleOverviewMapBinding : public pagekit::LazyBinding<VehicleOverviewMapController>
{
};

} // namespace app
