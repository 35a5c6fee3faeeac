#pragma once

#include "modules/inreview_page/controllers/inreview_page_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the InreviewPage page's controller lazily for the route table.
class InreviewPageBinding : public pagekit::LazyBinding<InreviewPageController>
{
};

} // namespace app
