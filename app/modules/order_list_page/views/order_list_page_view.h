#pragma once

#include "modules/order_list_page/controllers/order_list_page_controller.h"
#include "pagekit/view.h"

namespace app {

/// The order history list of one period and outcome.
class OrderListPageView : public pagekit::PageView<OrderListPageController>
{
    Q_OBJECT
public:
    OrderListPageView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/order_list_page/views/OrderListPageView.qml")))
    {
    }
};

} // namespace app
