#pragma once

#include "modules/third_vehicle_info/controllers/third_vehicle_info_controller.h"
#include "pagekit/view.h"

namespace app {

/// The vehicle manager's vehicle page: the title bar with the camera button, the map with the
/// vehicle, its target, the departure bubbles and the route.
class ThirdVehicleInfoView : public pagekit::PageView<ThirdVehicleInfoController>
{
    Q_OBJECT
public:
    ThirdVehicleInfoView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/third_vehicle_info/views/ThirdVehicleInfoView.qml")))
    {
    }
};

} // namespace app
