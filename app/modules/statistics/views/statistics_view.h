#pragma once

#include "modules/statistics/controllers/statistics_controller.h"
#include "pagekit/view.h"

namespace app {

/// The statistics tab: the shop's top bar, today's store data and the live counters in one
/// pull-to-refresh list. Its constructor registers the controller, so the home that builds it
/// as its first tab keeps the controller as long as the home lives.
class StatisticsView : public pagekit::PageView<StatisticsController>
{
    Q_OBJECT
public:
    StatisticsView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/statistics/views/StatisticsView.qml")))
    {
    }
};

} // namespace app
