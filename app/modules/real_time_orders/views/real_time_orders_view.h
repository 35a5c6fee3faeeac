#pragma once

#include "modules/real_time_orders/controllers/real_time_orders_controller.h"
#include "pagekit/view.h"

namespace app {

/// The live order board: the tabs of one state group and, per tab, its orders (on the vehicle
/// tabs grouped by vehicle). Its constructor registers a new controller.
class RealTimeOrdersView : public pagekit::PageView<RealTimeOrdersController>
{
    Q_OBJECT
public:
    RealTimeOrdersView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/real_time_orders/views/RealTimeOrdersView.qml")))
    {
    }
};

} // namespace app
