#pragma once

#include "modules/vehicle_password_edit/controllers/vehicle_password_edit_controller.h"
#include "pagekit/view.h"

namespace app {

/// The VehiclePasswordEdit page; a placeholder that shows the page's name until the page is built.
class VehiclePasswordEditView : public pagekit::PageView<VehiclePasswordEditController>
{
    Q_OBJECT
public:
    VehiclePasswordEditView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
