#pragma once

#include "modules/rider/controllers/rider_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the Rider page's controller lazily for the route table.
class RiderBinding : public pagekit::LazyBinding<RiderController>
{
};

} // namespace app
