#pragma once

#include "modules/statistical_chart/controllers/statistical_chart_controller.h"
#include "pagekit/view.h"

namespace app {

/// The trip statistics page: three charts of the shop's trips over a range of days.
class StatisticalChartView : public pagekit::PageView<StatisticalChartController>
{
    Q_OBJECT
public:
    StatisticalChartView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/statistical_chart/views/StatisticalChartView.qml")))
    {
    }
};

} // namespace app
