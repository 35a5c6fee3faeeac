#pragma once

#include "modules/travel_record_filter/controllers/travel_record_filter_controller.h"
#include "pagekit/view.h"

namespace app {

/// The TravelRecordFilter page; a placeholder that shows the page's name until the page is built.
class TravelRecordFilterView : public pagekit::PageView<TravelRecordFilterController>
{
    Q_OBJECT
public:
    TravelRecordFilterView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
