#pragma once

#include "modules/order_detail/controllers/order_detail_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the OrderDetail page's controller lazily for the route table.
class OrderDetailBinding : public pagekit::LazyBinding<OrderDetailController>
{
};

} // namespace app
