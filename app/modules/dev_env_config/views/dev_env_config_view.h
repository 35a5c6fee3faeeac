#pragma once

#include "modules/dev_env_config/controllers/dev_env_config_controller.h"
#include "pagekit/view.h"

namespace app {

/// The developer environment page: the API host in use, the three hosts to choose from and the
/// proxy switch with its address.
class DevEnvConfigView : public pagekit::PageView<DevEnvConfigController>
{
    Q_OBJECT
public:
    DevEnvConfigView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/dev_env_config/views/DevEnvConfigView.qml")))
    {
    }
};

} // namespace app
