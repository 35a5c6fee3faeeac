#pragma once

#include "modules/tenant_mine/controllers/tenant_mine_controller.h"
#include "pagekit/view.h"

namespace app {

/// The vehicle manager's "mine" tab: the settings list titled "设置".
class TenantMineView : public pagekit::PageView<TenantMineController>
{
    Q_OBJECT
public:
    TenantMineView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/tenant_mine/views/TenantMineView.qml")))
    {
    }
};

} // namespace app
