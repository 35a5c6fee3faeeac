#pragma once

#include "modules/vehicle_control/controllers/vehicle_control_controller.h"
#include "pagekit/view.h"

namespace app {

/// The cellular control page; its view tree is VehicleControlView.qml.
class VehicleControlView : public pagekit::PageView<VehicleControlController>
{
    Q_OBJECT
public:
    VehicleControlView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/vehicle_control/views/VehicleControlView.qml")))
    {
    }
};

} // namespace app
