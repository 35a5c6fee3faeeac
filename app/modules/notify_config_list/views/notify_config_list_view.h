#pragma once

#include "modules/notify_config_list/controllers/notify_config_list_controller.h"
#include "pagekit/view.h"

namespace app {

/// The arrival-notification list: "添加", the "通知记录" bar and one card per setting.
class NotifyConfigListView : public pagekit::PageView<NotifyConfigListController>
{
    Q_OBJECT
public:
    NotifyConfigListView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/notify_config_list/views/NotifyConfigListView.qml")))
    {
    }
};

} // namespace app
