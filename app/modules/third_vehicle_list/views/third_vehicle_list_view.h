#pragma once

#include "modules/third_vehicle_list/controllers/third_vehicle_list_controller.h"
#include "pagekit/view.h"

namespace app {

/// The ThirdVehicleList page; a placeholder that shows the page's name until the page is built.
class ThirdVehicleListView : public pagekit::PageView<ThirdVehicleListController>
{
    Q_OBJECT
public:
    ThirdVehicleListView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
