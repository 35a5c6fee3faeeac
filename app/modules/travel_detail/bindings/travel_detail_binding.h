#pragma once

#include "modules/travel_detail/controllers/travel_detail_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the TravelDetail page's controller lazily for the route table.
class TravelDetailBinding : public pagekit::LazyBinding<TravelDetailController>
{
};

} // namespace app
