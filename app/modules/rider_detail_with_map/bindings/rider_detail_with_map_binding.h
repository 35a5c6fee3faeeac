#pragma once

#include "modules/rider_detail_with_map/controllers/rider_detail_with_map_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the RiderDetailWithMap page's controller lazily for the route table.
class RiderDetailWithMapBinding : public pagekit::LazyBinding<RiderDetailWithMapController>
{
};

} // namespace app
