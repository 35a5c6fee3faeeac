#pragma once

#include "modules/correct_location/controllers/correct_location_controller.h"
#include "pagekit/view.h"

namespace app {

/// The CorrectLocation page; a placeholder that shows the page's name until the page is built.
class CorrectLocationView : public pagekit::PageView<CorrectLocationController>
{
    Q_OBJECT
public:
    CorrectLocationView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
