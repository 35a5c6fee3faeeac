#pragma once

#include "modules/vehicle_detail/controllers/vehicle_detail_controller.h"
#include "pagekit/view.h"

namespace app {

/// The station vehicle detail: map with the trip, the depart, return and dispatch bars, the mask
/// and the three-snap sheet of the vehicle's header, dispatch state and cargo boxes.
class VehicleDetailView : public pagekit::PageView<VehicleDetailController>
{
    Q_OBJECT
public:
    VehicleDetailView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/vehicle_detail/views/VehicleDetailView.qml")))
    {
    }
};

} // namespace app
