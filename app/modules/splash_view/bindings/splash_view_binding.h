#pragma once

#include "modules/splash_view/controllers/splash_view_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the SplashView page's controller lazily for the route table.
class SplashViewBinding : public pagekit::LazyBinding<SplashViewController>
{
};

} // namespace app
