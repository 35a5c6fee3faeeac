#pragma once

#include "modules/order_location_map/controllers/order_location_map_controller.h"
#include "pagekit/view.h"

namespace app {

/// The OrderLocationMap page; a placeholder that shows the page's name until the page is built.
class OrderLocationMapView : public pagekit::PageView<OrderLocationMapController>
{
    Q_OBJECT
public:
    OrderLocationMapView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
