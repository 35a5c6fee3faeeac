#pragma once

#include "modules/shop_switch/controllers/shop_switch_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the ShopSwitch page's controller lazily for the route table.
class ShopSwitchBinding : public pagekit::LazyBinding<ShopSwitchController>
{
};

} // namespace app
