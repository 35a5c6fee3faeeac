#pragma once

#include "modules/select_station_page/controllers/select_station_page_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the SelectStationPage page's controller lazily for the route table.
class SelectStationPageBinding : public pagekit::LazyBinding<SelectStationPageController>
{
};

} // namespace app
