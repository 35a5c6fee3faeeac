#pragma once

#include "modules/real_time_orders/controllers/real_time_orders_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the RealTimeOrders page's controller lazily for the route table.
class RealTimeOrdersBinding : public pagekit::LazyBinding<RealTimeOrdersController>
{
};

} // namespace app
