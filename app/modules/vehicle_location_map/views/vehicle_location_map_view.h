#pragma once

#include "modules/vehicle_location_map/controllers/vehicle_location_map_controller.h"
#include "pagekit/view.h"

namespace app {

/// The VehicleLocationMap page; a placeholder that shows the page's name until the page is built.
class VehicleLocationMapView : public pagekit::PageView<VehicleLocationMapController>
{
    Q_OBJECT
public:
    VehicleLocationMapView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
