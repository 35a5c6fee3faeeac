#pragma once

#include "modules/vehicle_control/controllers/vehicle_control_controller.h"
#include "pagekit/view.h"

namespace app {

/// The VehicleControl page; a placeholder that shows the page's name until the page is built.
class VehicleControlView : public pagekit::PageView<VehicleControlController>
{
    Q_OBJECT
public:
    VehicleControlView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
