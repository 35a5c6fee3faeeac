#pragma once

#include "modules/travel_station_select/controllers/travel_station_select_controller.h"
#include "pagekit/view.h"

namespace app {

/// The TravelStationSelect page; a placeholder that shows the page's name until the page is built.
class TravelStationSelectView : public pagekit::PageView<TravelStationSelectController>
{
    Q_OBJECT
public:
    TravelStationSelectView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
