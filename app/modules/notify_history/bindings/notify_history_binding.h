#pragma once

#include "modules/notify_history/controllers/notify_history_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the NotifyHistory page's controller lazily for the route table.
class NotifyHistoryBinding : public pagekit::LazyBinding<NotifyHistoryController>
{
};

} // namespace app
