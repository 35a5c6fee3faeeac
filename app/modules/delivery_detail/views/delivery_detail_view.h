#pragma once

#include "modules/delivery_detail/controllers/delivery_detail_controller.h"
#include "pagekit/view.h"

namespace app {

/// The DeliveryDetail page; its view tree is DeliveryDetailView.qml.
class DeliveryDetailView : public pagekit::PageView<DeliveryDetailController>
{
    Q_OBJECT
public:
    DeliveryDetailView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/delivery_detail/views/DeliveryDetailView.qml")))
    {
    }
};

} // namespace app
