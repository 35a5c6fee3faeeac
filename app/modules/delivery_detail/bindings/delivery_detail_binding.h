#pragma once

#include "modules/delivery_detail/controllers/delivery_detail_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the DeliveryDetail page's controller lazily for the route table.
class DeliveryDetailBinding : public pagekit::LazyBinding<DeliveryDetailController>
{
};

} // namespace app
