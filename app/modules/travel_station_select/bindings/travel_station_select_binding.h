#pragma once

#include "modules/travel_station_select/controllers/travel_station_select_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the TravelStationSelect page's controller lazily for the route table.
class TravelStationSelectBinding : public pagekit::LazyBinding<TravelStationSelectController>
{
};

} // namespace app
