#pragma once

#include "modules/home/controllers/home_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the Home page's controller lazily for the route table.
class HomeBinding : public pagekit::LazyBinding<HomeController>
{
};

} // namespace app
