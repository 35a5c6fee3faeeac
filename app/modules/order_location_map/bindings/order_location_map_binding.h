#pragma once

#include "modules/order_location_map/controllers/order_location_map_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the OrderLocationMap page's controller lazily for the route table.
class OrderLocationMapBinding : public pagekit::LazyBinding<OrderLocationMapController>
{
};

} // namespace app
