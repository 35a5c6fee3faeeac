#pragma once

#include "modules/vehicle_ble_control_new/controllers/vehicle_ble_control_new_controller.h"
#include "pagekit/view.h"

namespace app {

/// The VehicleBleControlNew page; a placeholder that shows the page's name until the page is built.
class VehicleBleControlNewView : public pagekit::PageView<VehicleBleControlNewController>
{
    Q_OBJECT
public:
    VehicleBleControlNewView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
