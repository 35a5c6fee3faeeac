#pragma once

#include "modules/tenant_mine/controllers/tenant_mine_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the TenantMine page's controller lazily for the route table.
class TenantMineBinding : public pagekit::LazyBinding<TenantMineController>
{
};

} // namespace app
