#pragma once

#include "modules/tire_pressure_info/controllers/tire_pressure_info_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the TirePressureInfo page's controller lazily for the route table.
class TirePressureInfoBinding : public pagekit::LazyBinding<TirePressureInfoController>
{
};

} // namespace app
