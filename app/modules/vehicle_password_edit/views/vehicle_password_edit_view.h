#pragma once

#include "modules/vehicle_password_edit/controllers/vehicle_password_edit_controller.h"
#include "pagekit/view.h"

namespace app {

/// The VehiclePasswordEdit page; its view tree is VehiclePasswordEditView.qml.
class VehiclePasswordEditView : public pagekit::PageView<VehiclePasswordEditController>
{
    Q_OBJECT
public:
    VehiclePasswordEditView()
        : PageView(
            QUrl(QStringLiteral("qrc:/qt/qml/App/modules/vehicle_password_edit/views/VehiclePasswordEditView.qml")))
    {
    }
};

} // namespace app
