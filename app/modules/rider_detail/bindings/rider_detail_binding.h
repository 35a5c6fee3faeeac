#pragma once

#include "modules/rider_detail/controllers/rider_detail_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the RiderDetail page's controller lazily for the route table.
class RiderDetailBinding : public pagekit::LazyBinding<RiderDetailController>
{
};

} // namespace app
