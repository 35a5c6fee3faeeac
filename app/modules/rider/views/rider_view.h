#pragma once

#include "modules/rider/controllers/rider_controller.h"
#include "pagekit/view.h"

namespace app {

/// The Rider page; a placeholder that shows the page's name until the page is built.
class RiderView : public pagekit::PageView<RiderController>
{
    Q_OBJECT
public:
    RiderView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
