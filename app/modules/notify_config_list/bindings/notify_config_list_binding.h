#pragma once

#include "modules/notify_config_list/controllers/notify_config_list_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the NotifyConfigList page's controller lazily for the route table.
class NotifyConfigListBinding : public pagekit::LazyBinding<NotifyConfigListController>
{
};

} // namespace app
