#pragma once

#include "modules/shop_switch/controllers/shop_switch_controller.h"
#include "pagekit/view.h"

namespace app {

/// The ShopSwitch page; a placeholder that shows the page's name until the page is built.
class ShopSwitchView : public pagekit::PageView<ShopSwitchController>
{
    Q_OBJECT
public:
    ShopSwitchView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
