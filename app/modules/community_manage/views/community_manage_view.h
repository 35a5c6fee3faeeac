#pragma once

#include "modules/community_manage/controllers/community_manage_controller.h"
#include "pagekit/view.h"

namespace app {

/// The community groups page "社区管理"; its view tree is CommunityManageView.qml.
class CommunityManageView : public pagekit::PageView<CommunityManageController>
{
    Q_OBJECT
public:
    CommunityManageView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/community_manage/views/CommunityManageView.qml")))
    {
    }
};

} // namespace app
