#pragma once

#include "modules/vehicle_location_map/controllers/vehicle_location_map_controller.h"
#include "pagekit/view.h"

namespace app {

/// The vehicle location map: one position, following the map's centre when it may be modified.
class VehicleLocationMapView : public pagekit::PageView<VehicleLocationMapController>
{
    Q_OBJECT
public:
    VehicleLocationMapView()
        : PageView(
            QUrl(QStringLiteral("qrc:/qt/qml/App/modules/vehicle_location_map/views/VehicleLocationMapView.qml")))
    {
    }
};

} // namespace app
