#pragma once

#include "modules/select_station_page/controllers/select_station_page_controller.h"
#include "pagekit/view.h"

namespace app {

/// The station picker: one row per station with its tick, and "确定" at the bottom.
class SelectStationPageView : public pagekit::PageView<SelectStationPageController>
{
    Q_OBJECT
public:
    SelectStationPageView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/select_station_page/views/SelectStationPageView.qml")))
    {
    }
};

} // namespace app
