#pragma once

#include "modules/vehicle_overview_map/controllers/vehicle_overview_map_controller.h"
#include "pagekit/view.h"

namespace app {

/// The VehicleOverviewMap page; a placeholder that shows the page's name until the page is built.
class VehicleOverviewMapView : public pagekit::PageView<VehicleOverviewMapController>
{
    Q_OBJECT
public:
    VehicleOverviewMapView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
