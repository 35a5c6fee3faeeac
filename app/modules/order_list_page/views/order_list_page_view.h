#pragma once

#include "modules/order_list_page/controllers/order_list_page_controller.h"
#include "pagekit/view.h"

namespace app {

/// The OrderListPage page; a placeholder that shows the page's name until the page is built.
class OrderListPageView : public pagekit::PageView<OrderListPageController>
{
    Q_OBJECT
public:
    OrderListPageView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
