#pragma once

#include "modules/add_notify_config/controllers/add_notify_config_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the AddNotifyConfig page's controller lazily for the route table.
class AddNotifyConfigBinding : public pagekit::LazyBinding<AddNotifyConfigController>
{
};

} // namespace app
