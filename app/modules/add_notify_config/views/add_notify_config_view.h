#pragma once

#include "modules/add_notify_config/controllers/add_notify_config_controller.h"
#include "pagekit/view.h"

namespace app {

/// The arrival-notification editor: number and name, stations, the way with its preview, "保存".
class AddNotifyConfigView : public pagekit::PageView<AddNotifyConfigController>
{
    Q_OBJECT
public:
    AddNotifyConfigView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/add_notify_config/views/AddNotifyConfigView.qml")))
    {
    }
};

} // namespace app
