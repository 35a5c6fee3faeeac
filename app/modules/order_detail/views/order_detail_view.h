#pragma once

#include "modules/order_detail/controllers/order_detail_controller.h"
#include "pagekit/view.h"

namespace app {

/// The order detail page: the order's card, cargo, customer, rows, abnormal reports, delivery
/// steps, proof photos and the actions that fit it. Its constructor registers its own controller.
class OrderDetailView : public pagekit::PageView<OrderDetailController>
{
    Q_OBJECT
public:
    OrderDetailView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/order_detail/views/OrderDetailView.qml")))
    {
    }
};

} // namespace app
