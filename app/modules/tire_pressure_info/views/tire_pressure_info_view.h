#pragma once

#include "modules/tire_pressure_info/controllers/tire_pressure_info_controller.h"
#include "pagekit/view.h"

namespace app {

/// The TirePressureInfo page; a placeholder that shows the page's name until the page is built.
class TirePressureInfoView : public pagekit::PageView<TirePressureInfoController>
{
    Q_OBJECT
public:
    TirePressureInfoView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
