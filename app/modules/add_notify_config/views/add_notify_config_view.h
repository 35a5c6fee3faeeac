#pragma once

#include "modules/add_notify_config/controllers/add_notify_config_controller.h"
#include "pagekit/view.h"

namespace app {

/// The AddNotifyConfig page; a placeholder that shows the page's name until the page is built.
class AddNotifyConfigView : public pagekit::PageView<AddNotifyConfigController>
{
    Q_OBJECT
public:
    AddNotifyConfigView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
