#pragma once

#include "modules/statistics/controllers/statistics_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the Statistics page's controller lazily for the route table.
class StatisticsBinding : public pagekit::LazyBinding<StatisticsController>
{
};

} // namespace app
