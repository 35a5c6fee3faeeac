#pragma once

#include "modules/third_vehicle_list/controllers/third_vehicle_list_controller.h"
#include "pagekit/view.h"

namespace app {

/// The vehicle manager's first tab: the shop's name and vehicle count with the overview-map
/// icon, and a pull-to-refresh list of vehicle cards (VehicleItem) on the page grey.
class ThirdVehicleListView : public pagekit::PageView<ThirdVehicleListController>
{
    Q_OBJECT
public:
    ThirdVehicleListView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/third_vehicle_list/views/ThirdVehicleListView.qml")))
    {
    }
};

} // namespace app
