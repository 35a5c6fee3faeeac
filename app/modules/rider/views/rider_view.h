#pragma once

#include "modules/rider/controllers/rider_controller.h"
#include "pagekit/view.h"

namespace app {

/// The list of the station's riders: the shop's title bar, the working and resting tabs with their counts,
/// and a pull-to-refresh list under the load-state container.
class RiderView : public pagekit::PageView<RiderController>
{
    Q_OBJECT
public:
    RiderView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/rider/views/RiderView.qml")))
    {
    }
};

} // namespace app
