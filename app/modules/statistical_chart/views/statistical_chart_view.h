#pragma once

#include "modules/statistical_chart/controllers/statistical_chart_controller.h"
#include "pagekit/view.h"

namespace app {

/// The StatisticalChart page; a placeholder that shows the page's name until the page is built.
class StatisticalChartView : public pagekit::PageView<StatisticalChartController>
{
    Q_OBJECT
public:
    StatisticalChartView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
