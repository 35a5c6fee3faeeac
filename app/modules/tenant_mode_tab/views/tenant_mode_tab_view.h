#pragma once

#include "modules/tenant_mode_tab/controllers/tenant_mode_tab_controller.h"
#include "pagekit/view.h"

namespace app {

/// The TenantModeTab page; a placeholder that shows the page's name until the page is built.
class TenantModeTabView : public pagekit::PageView<TenantModeTabController>
{
    Q_OBJECT
public:
    TenantModeTabView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
