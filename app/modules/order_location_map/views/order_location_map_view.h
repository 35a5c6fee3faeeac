#pragma once

#include "modules/order_location_map/controllers/order_location_map_controller.h"
#include "pagekit/view.h"

namespace app {

/// The OrderLocationMap page; its view tree is OrderLocationMapView.qml.
class OrderLocationMapView : public pagekit::PageView<OrderLocationMapController>
{
    Q_OBJECT
public:
    OrderLocationMapView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/order_location_map/views/OrderLocationMapView.qml")))
    {
    }
};

} // namespace app
