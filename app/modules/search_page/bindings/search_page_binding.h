#pragma once

#include "modules/search_page/controllers/search_page_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the SearchPage page's controller lazily for the route table.
class SearchPageBinding : public pagekit::LazyBinding<SearchPageController>
{
};

} // namespace app
