#pragma once

#include "modules/correct_location/controllers/correct_location_controller.h"
#include "pagekit/view.h"

namespace app {

/// The CorrectLocation page; its view tree is CorrectLocationView.qml.
class CorrectLocationView : public pagekit::PageView<CorrectLocationController>
{
    Q_OBJECT
public:
    CorrectLocationView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/correct_location/views/CorrectLocationView.qml")))
    {
    }
};

} // namespace app
