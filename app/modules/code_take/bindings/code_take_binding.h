#pragma once

#include "modules/code_take/controllers/code_take_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the CodeTake page's controller lazily for the route table.
class CodeTakeBinding : public pagekit::LazyBinding<CodeTakeController>
{
};

} // namespace app
