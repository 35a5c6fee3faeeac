#pragma once

#include "modules/tenant_mine/controllers/tenant_mine_controller.h"
#include "pagekit/view.h"

namespace app {

/// The TenantMine page; a placeholder that shows the page's name until the page is built.
class TenantMineView : public pagekit::PageView<TenantMineController>
{
    Q_OBJECT
public:
    TenantMineView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
