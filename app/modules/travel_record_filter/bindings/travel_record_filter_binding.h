#pragma once

#include "modules/travel_record_filter/controllers/travel_record_filter_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the TravelRecordFilter page's controller lazily for the route table.
class TravelRecordFilterBinding : public pagekit::LazyBinding<TravelRecordFilterController>
{
};

} // namespace app
