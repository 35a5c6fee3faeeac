#pragma once

#include "modules/code_scan/controllers/code_scan_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the CodeScan page's controller lazily for the route table.
class CodeScanBinding : public pagekit::LazyBinding<CodeScanController>
{
};

} // namespace app
