#pragma once

#include "modules/third_vehicle_info/controllers/third_vehicle_info_controller.h"
#include "pagekit/view.h"

namespace app {

/// The ThirdVehicleInfo page; a placeholder that shows the page's name until the page is built.
class ThirdVehicleInfoView : public pagekit::PageView<ThirdVehicleInfoController>
{
    Q_OBJECT
public:
    ThirdVehicleInfoView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
