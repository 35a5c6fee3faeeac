#pragma once

#include "modules/loader/controllers/loader_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the Loader page's controller lazily for the route table.
class LoaderBinding : public pagekit::LazyBinding<LoaderController>
{
};

} // namespace app
