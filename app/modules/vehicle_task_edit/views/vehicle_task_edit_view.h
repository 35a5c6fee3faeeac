#pragma once

#include "modules/vehicle_task_edit/controllers/vehicle_task_edit_controller.h"
#include "pagekit/view.h"

namespace app {

/// The VehicleTaskEdit page; a placeholder that shows the page's name until the page is built.
class VehicleTaskEditView : public pagekit::PageView<VehicleTaskEditController>
{
    Q_OBJECT
public:
    VehicleTaskEditView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
