#pragma once

#include "modules/vehicle_detail/controllers/vehicle_detail_controller.h"
#include "pagekit/view.h"

namespace app {

/// The VehicleDetail page; a placeholder that shows the page's name until the page is built.
class VehicleDetailView : public pagekit::PageView<VehicleDetailController>
{
    Q_OBJECT
public:
    VehicleDetailView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
