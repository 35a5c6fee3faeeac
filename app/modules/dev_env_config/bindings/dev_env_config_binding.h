#pragma once

#include "modules/dev_env_config/controllers/dev_env_config_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the DevEnvConfig page's controller lazily for the route table.
class DevEnvConfigBinding : public pagekit::LazyBinding<DevEnvConfigController>
{
};

} // namespace app
