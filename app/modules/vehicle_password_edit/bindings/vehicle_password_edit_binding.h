#pragma once

#include "modules/vehicle_password_edit/controllers/vehicle_password_edit_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the VehiclePasswordEdit page's controller lazily for the route table.
class VehiclePasswordEditBinding : public pagekit::LazyBinding<VehiclePasswordEditController>
{
};

} // namespace app
