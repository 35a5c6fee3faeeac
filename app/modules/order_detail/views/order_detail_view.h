#pragma once

#include "modules/order_detail/controllers/order_detail_controller.h"
#include "pagekit/view.h"

namespace app {

/// The OrderDetail page; a placeholder that shows the page's name until the page is built.
class OrderDetailView : public pagekit::PageView<OrderDetailController>
{
    Q_OBJECT
public:
    OrderDetailView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
