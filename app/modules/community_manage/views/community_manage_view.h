#pragma once

#include "modules/community_manage/controllers/community_manage_controller.h"
#include "pagekit/view.h"

namespace app {

/// The CommunityManage page; a placeholder that shows the page's name until the page is built.
class CommunityManageView : public pagekit::PageView<CommunityManageController>
{
    Q_OBJECT
public:
    CommunityManageView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
