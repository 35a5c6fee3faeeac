#pragma once

#include "modules/rider_detail_with_map/controllers/rider_detail_with_map_controller.h"
#include "pagekit/view.h"

namespace app {

/// The rider detail with map: map, dispatch panel, mask and the snapping sheet of the rider's rows.
class RiderDetailWithMapView : public pagekit::PageView<RiderDetailWithMapController>
{
    Q_OBJECT
public:
    RiderDetailWithMapView()
        : PageView(
            QUrl(QStringLiteral("qrc:/qt/qml/App/modules/rider_detail_with_map/views/RiderDetailWithMapView.qml")))
    {
    }
};

} // namespace app
