#pragma once

#include "modules/travel_detail/controllers/travel_detail_controller.h"
#include "pagekit/view.h"

namespace app {

/// The TravelDetail page; a placeholder that shows the page's name until the page is built.
class TravelDetailView : public pagekit::PageView<TravelDetailController>
{
    Q_OBJECT
public:
    TravelDetailView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
