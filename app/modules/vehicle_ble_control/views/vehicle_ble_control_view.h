#pragma once

#include "modules/vehicle_ble_control/controllers/vehicle_ble_control_controller.h"
#include "pagekit/view.h"

namespace app {

/// The VehicleBleControl page; a placeholder that shows the page's name until the page is built.
class VehicleBleControlView : public pagekit::PageView<VehicleBleControlController>
{
    Q_OBJECT
public:
    VehicleBleControlView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
