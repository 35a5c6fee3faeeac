#pragma once

#include "modules/vehicle/controllers/vehicle_controller.h"
#include "pagekit/view.h"

namespace app {

/// The Vehicle page; a placeholder that shows the page's name until the page is built.
class VehicleView : public pagekit::PageView<VehicleController>
{
    Q_OBJECT
public:
    VehicleView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
