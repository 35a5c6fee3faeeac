#pragma once

#include "modules/delivery_detail/controllers/delivery_detail_controller.h"
#include "pagekit/view.h"

namespace app {

/// The DeliveryDetail page; a placeholder that shows the page's name until the page is built.
class DeliveryDetailView : public pagekit::PageView<DeliveryDetailController>
{
    Q_OBJECT
public:
    DeliveryDetailView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
