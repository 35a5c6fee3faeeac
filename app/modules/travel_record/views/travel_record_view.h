/*
 * Ties the trip records controller to its QML page, whose address in the compiled-in resources is
 * handed to the base class.
 */
#pragma once

#include "modules/travel_record/controllers/travel_record_controller.h"
#include "pagekit/view.h"

namespace app {

/// The trip records page "行程记录".
class TravelRecordView : public pagekit::PageView<TravelRecordController>
{
    Q_OBJECT
public:
    TravelRecordView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/travel_record/views/TravelRecordView.qml")))
    {
    }
};

} // namespace app
