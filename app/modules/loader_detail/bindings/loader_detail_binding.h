#pragma once

#include "modules/loader_detail/controllers/loader_detail_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the LoaderDetail page's controller lazily for the route table.
class LoaderDetailBinding : public pagekit::LazyBinding<LoaderDetailController>
{
};

} // namespace app
