#pragma once

#include "modules/shop_switch/controllers/shop_switch_controller.h"
#include "pagekit/view.h"

namespace app {

/// The shop switch: search strip, the account's shops with the tick, and "切换".
class ShopSwitchView : public pagekit::PageView<ShopSwitchController>
{
    Q_OBJECT
public:
    ShopSwitchView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/shop_switch/views/ShopSwitchView.qml")))
    {
    }
};

} // namespace app
