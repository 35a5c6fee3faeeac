#pragma once

#include "modules/order_list_page/controllers/order_list_page_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the OrderListPage page's controller lazily for the route table.
class OrderListPageBinding : public pagekit::LazyBinding<OrderListPageController>
{
};

} // namespace app
