#pragma once

#include "modules/select_butler/controllers/select_butler_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the butler choice page's controller lazily for the route table.
class SelectButlerBinding : public pagekit::LazyBinding<SelectButlerController>
{
};

} // namespace app
