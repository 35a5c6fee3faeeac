#pragma once

#include "modules/vehicle_overview_map/controllers/vehicle_overview_map_controller.h"
#include "pagekit/view.h"

namespace app {

/// The map of all the shop's vehicles with the phone's own position, a legend and a refresh
/// button, under a title bar with the shop's name and vehicle count.
class VehicleOverviewMapView : public pagekit::PageView<VehicleOverviewMapController>
{
    Q_OBJECT
public:
    VehicleOverviewMapView()
        : PageView(
            QUrl(QStringLiteral("qrc:/qt/qml/App/modules/vehicle_overview_map/views/VehicleOverviewMapView.qml")))
    {
    }
};

} // namespace app
