#pragma once

#include "modules/dispatch_order/controllers/dispatch_order_controller.h"
#include "pagekit/view.h"

namespace app {

/// The DispatchOrder page; a placeholder that shows the page's name until the page is built.
class DispatchOrderView : public pagekit::PageView<DispatchOrderController>
{
    Q_OBJECT
public:
    DispatchOrderView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
