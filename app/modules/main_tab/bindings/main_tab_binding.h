#pragma once

#include "modules/main_tab/controllers/main_tab_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the MainTab page's controller lazily for the route table.
class MainTabBinding : public pagekit::LazyBinding<MainTabController>
{
};

} // namespace app
