#pragma once

#include "modules/butler_detail/controllers/butler_detail_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the ButlerDetail page's controller lazily for the route table.
class ButlerDetailBinding : public pagekit::LazyBinding<ButlerDetailController>
{
};

} // namespace app
