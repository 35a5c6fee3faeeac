#pragma once

#include "modules/record_transfer/controllers/record_transfer_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the RecordTransfer page's controller lazily for the route table.
class RecordTransferBinding : public pagekit::LazyBinding<RecordTransferController>
{
};

} // namespace app
