#pragma once

#include "modules/real_time_orders/controllers/real_time_orders_controller.h"
#include "pagekit/view.h"

namespace app {

/// The RealTimeOrders page; a placeholder that shows the page's name until the page is built.
class RealTimeOrdersView : public pagekit::PageView<RealTimeOrdersController>
{
    Q_OBJECT
public:
    RealTimeOrdersView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
