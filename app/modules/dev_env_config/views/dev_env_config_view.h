#pragma once

#include "modules/dev_env_config/controllers/dev_env_config_controller.h"
#include "pagekit/view.h"

namespace app {

/// The DevEnvConfig page; a placeholder that shows the page's name until the page is built.
class DevEnvConfigView : public pagekit::PageView<DevEnvConfigController>
{
    Q_OBJECT
public:
    DevEnvConfigView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
