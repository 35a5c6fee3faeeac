#pragma once

#include "modules/notify_config_list/controllers/notify_config_list_controller.h"
#include "pagekit/view.h"

namespace app {

/// The NotifyConfigList page; a placeholder that shows the page's name until the page is built.
class NotifyConfigListView : public pagekit::PageView<NotifyConfigListController>
{
    Q_OBJECT
public:
    NotifyConfigListView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
