#pragma once

#include "modules/setting_page/controllers/setting_page_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the SettingPage page's controller lazily for the route table.
class SettingPageBinding : public pagekit::LazyBinding<SettingPageController>
{
};

} // namespace app
