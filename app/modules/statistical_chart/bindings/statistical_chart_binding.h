#pragma once

#include "modules/statistical_chart/controllers/statistical_chart_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the StatisticalChart page's controller lazily for the route table.
class StatisticalChartBinding : public pagekit::LazyBinding<StatisticalChartController>
{
};

} // namespace app
