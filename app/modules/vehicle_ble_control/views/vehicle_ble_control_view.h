#pragma once

#include "modules/vehicle_ble_control/controllers/vehicle_ble_control_controller.h"
#include "pagekit/view.h"

namespace app {

/// The landscape Bluetooth control page; its view tree is VehicleBleControlView.qml.
class VehicleBleControlView : public pagekit::PageView<VehicleBleControlController>
{
    Q_OBJECT
public:
    VehicleBleControlView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/vehicle_ble_control/views/VehicleBleControlView.qml")))
    {
    }
};

} // namespace app
