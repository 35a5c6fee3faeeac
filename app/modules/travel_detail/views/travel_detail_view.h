#pragma once

#include "modules/travel_detail/controllers/travel_detail_controller.h"
#include "pagekit/view.h"

namespace app {

/// The trip detail page: the selected segment's route on the map under the trip's timeline.
class TravelDetailView : public pagekit::PageView<TravelDetailController>
{
    Q_OBJECT
public:
    TravelDetailView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/travel_detail/views/TravelDetailView.qml")))
    {
    }
};

} // namespace app
