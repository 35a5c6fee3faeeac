/*
 * Joins the dispatch page's QML view tree to DispatchOrderController by passing the QML file's
 * resource URL to PageView.
 */
#pragma once

#include "modules/dispatch_order/controllers/dispatch_order_controller.h"
#include "pagekit/view.h"

namespace app {

/// The dispatch page "订单指派".
class DispatchOrderView : public pagekit::PageView<DispatchOrderController>
{
    Q_OBJECT
public:
    DispatchOrderView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/dispatch_order/views/DispatchOrderView.qml")))
    {
    }
};

} // namespace app
