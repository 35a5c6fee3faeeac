#pragma once

#include "modules/correct_location/controllers/correct_location_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the CorrectLocation page's controller lazily for the route table.
class CorrectLocationBinding : public pagekit::LazyBinding<CorrectLocationController>
{
};

} // namespace app
