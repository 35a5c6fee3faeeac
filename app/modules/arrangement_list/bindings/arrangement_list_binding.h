#pragma once

#include "modules/arrangement_list/controllers/arrangement_list_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the ArrangementList page's controller lazily for the route table.
class ArrangementListBinding : public pagekit::LazyBinding<ArrangementListController>
{
};

} // namespace app
