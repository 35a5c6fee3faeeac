#pragma once

#include "modules/travel_station_select/controllers/travel_station_select_controller.h"
#include "pagekit/view.h"

namespace app {

/// The stop picker: "选择站点" over one row per station.
class TravelStationSelectView : public pagekit::PageView<TravelStationSelectController>
{
    Q_OBJECT
public:
    TravelStationSelectView()
        : PageView(
            QUrl(QStringLiteral("qrc:/qt/qml/App/modules/travel_station_select/views/TravelStationSelectView.qml")))
    {
    }
};

} // namespace app
