#pragma once

#include "modules/communities/controllers/communities_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the Communities page's controller lazily for the route table.
class CommunitiesBinding : public pagekit::LazyBinding<CommunitiesController>
{
};

} // namespace app
