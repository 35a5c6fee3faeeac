#pragma once

#include "modules/tenant_mode_tab/controllers/tenant_mode_tab_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the TenantModeTab page's controller lazily for the route table.
class TenantModeTabBinding : public pagekit::LazyBinding<TenantModeTabController>
{
};

} // namespace app
