#pragma once

#include "modules/vehicle_task_edit/controllers/vehicle_task_edit_controller.h"
#include "pagekit/view.h"

namespace app {

/// The trip-plan editor "添加收货点": the stop cards (reorderable), the panel with the return to
/// the shop, its receivers, the timed return, "添加收货点" and "发车", and the recent lines.
class VehicleTaskEditView : public pagekit::PageView<VehicleTaskEditController>
{
    Q_OBJECT
public:
    VehicleTaskEditView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/vehicle_task_edit/views/VehicleTaskEditView.qml")))
    {
    }
};

} // namespace app
