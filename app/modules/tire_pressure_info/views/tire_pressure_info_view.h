#pragma once

#include "modules/tire_pressure_info/controllers/tire_pressure_info_controller.h"
#include "pagekit/view.h"

namespace app {

/// The TirePressureInfo page; its view tree is TirePressureInfoView.qml.
class TirePressureInfoView : public pagekit::PageView<TirePressureInfoController>
{
    Q_OBJECT
public:
    TirePressureInfoView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/tire_pressure_info/views/TirePressureInfoView.qml")))
    {
    }
};

} // namespace app
