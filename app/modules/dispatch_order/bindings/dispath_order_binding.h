#pragma once

#include "modules/dispatch_order/controllers/dispatch_order_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the dispatch page's controller lazily for the route table.
class DispathOrderBinding : public pagekit::LazyBinding<DispatchOrderController>
{
};

} // namespace app
