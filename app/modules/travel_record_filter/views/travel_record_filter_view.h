/*
 * Ties the trip filter controller to its QML page; the resource path has to match where the QML is
 * built in, or the page cannot load.
 */
#pragma once

#include "modules/travel_record_filter/controllers/travel_record_filter_controller.h"
#include "pagekit/view.h"

namespace app {

/// The trip filter page "筛选".
class TravelRecordFilterView : public pagekit::PageView<TravelRecordFilterController>
{
    Q_OBJECT
public:
    TravelRecordFilterView()
        : PageView(
            QUrl(QStringLiteral("qrc:/qt/qml/App/modules/travel_record_filter/views/TravelRecordFilterView.qml")))
    {
    }
};

} // namespace app
