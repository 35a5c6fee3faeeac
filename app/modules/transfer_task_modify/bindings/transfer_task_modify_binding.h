#pragma once

#include "modules/transfer_task_modify/controllers/transfer_task_modify_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the TransferTaskModify page's controller lazily for the route table.
class TransferTaskModifyBinding : public pagekit::LazyBinding<TransferTaskModifyController>
{
};

} // namespace app
