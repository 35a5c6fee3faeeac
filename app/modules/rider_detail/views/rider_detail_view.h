#pragma once

#include "modules/rider_detail/controllers/rider_detail_controller.h"
#include "pagekit/view.h"

namespace app {

/// The RiderDetail page; a placeholder that shows the page's name until the page is built.
class RiderDetailView : public pagekit::PageView<RiderDetailController>
{
    Q_OBJECT
public:
    RiderDetailView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
