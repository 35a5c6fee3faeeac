#pragma once

#include "modules/community_manage/controllers/community_manage_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the CommunityManage page's controller lazily for the route table.
class CommunityManageBinding : public pagekit::LazyBinding<CommunityManageController>
{
};

} // namespace app
