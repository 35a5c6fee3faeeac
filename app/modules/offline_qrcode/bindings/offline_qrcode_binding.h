#pragma once

#include "modules/offline_qrcode/controllers/offline_qrcode_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the OfflineQrcode page's controller lazily for the route table.
class OfflineQrcodeBinding : public pagekit::LazyBinding<OfflineQrcodeController>
{
};

} // namespace app
