#pragma once

#include "modules/vehicle_ble_control_new/controllers/vehicle_ble_control_new_controller.h"
#include "pagekit/view.h"

namespace app {

/// The portrait Bluetooth control page; its view tree is VehicleBleControlNewView.qml.
class VehicleBleControlNewView : public pagekit::PageView<VehicleBleControlNewController>
{
    Q_OBJECT
public:
    VehicleBleControlNewView()
        : PageView(
            QUrl(QStringLiteral("qrc:/qt/qml/App/modules/vehicle_ble_control_new/views/VehicleBleControlNewView.qml")))
    {
    }
};

} // namespace app
