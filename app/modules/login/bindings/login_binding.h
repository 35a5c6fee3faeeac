#pragma once

#include "modules/login/controllers/login_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the Login page's controller lazily for the route table.
class LoginBinding : public pagekit::LazyBinding<LoginController>
{
};

} // namespace app
