#pragma once

#include "modules/travel_record/controllers/travel_record_controller.h"
#include "pagekit/view.h"

namespace app {

/// The TravelRecord page; a placeholder that shows the page's name until the page is built.
class TravelRecordView : public pagekit::PageView<TravelRecordController>
{
    Q_OBJECT
public:
    TravelRecordView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
