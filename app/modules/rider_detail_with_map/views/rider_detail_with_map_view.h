#pragma once

#include "modules/rider_detail_with_map/controllers/rider_detail_with_map_controller.h"
#include "pagekit/view.h"

namespace app {

/// The RiderDetailWithMap page; a placeholder that shows the page's name until the page is built.
class RiderDetailWithMapView : public pagekit::PageView<RiderDetailWithMapController>
{
    Q_OBJECT
public:
    RiderDetailWithMapView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
