#pragma once

#include "modules/butler/controllers/butler_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the Butler page's controller lazily for the route table.
class ButlerBinding : public pagekit::LazyBinding<ButlerController>
{
};

} // namespace app
