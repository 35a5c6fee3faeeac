#pragma once

#include "modules/vehicle_detail/controllers/vehicle_detail_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the VehicleDetail page's controller lazily for the route table.
class VehicleDetailBinding : public pagekit::LazyBinding<VehicleDetailController>
{
};

} // namespace app
