#pragma once

#include "modules/dispatcher_select/controllers/dispatcher_select_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the rider reassignment page's controller lazily for the route table.
class DispatcherSelectBinding : public pagekit::LazyBinding<DispatcherSelectController>
{
};

} // namespace app
