#pragma once

#include "modules/travel_record/controllers/travel_record_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the TravelRecord page's controller lazily for the route table.
class TravelRecordBinding : public pagekit::LazyBinding<TravelRecordController>
{
};

} // namespace app
