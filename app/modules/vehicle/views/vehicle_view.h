#pragma once

#include "modules/vehicle/controllers/vehicle_controller.h"
#include "pagekit/view.h"

namespace app {

/// The station's vehicle list: the shop's title bar, the working and resting tabs with their
/// counts, and a pull-to-refresh list of vehicle rows under the load-state container.
class VehicleView : public pagekit::PageView<VehicleController>
{
    Q_OBJECT
public:
    VehicleView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/vehicle/views/VehicleView.qml")))
    {
    }
};

} // namespace app
