#pragma once

#include "modules/notify_user_select/controllers/notify_user_select_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the NotifyUserSelect page's controller lazily for the route table.
class NotifyUserSelectBinding : public pagekit::LazyBinding<NotifyUserSelectController>
{
};

} // namespace app
