#pragma once

#include "modules/select_station_page/controllers/select_station_page_controller.h"
#include "pagekit/view.h"

namespace app {

/// The SelectStationPage page; a placeholder that shows the page's name until the page is built.
class SelectStationPageView : public pagekit::PageView<SelectStationPageController>
{
    Q_OBJECT
public:
    SelectStationPageView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
