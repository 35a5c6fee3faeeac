#pragma once

#include "modules/ranking_data/controllers/ranking_data_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the RankingData page's controller lazily for the route table.
class RankingDataBinding : public pagekit::LazyBinding<RankingDataController>
{
};

} // namespace app
