#pragma once

#include "modules/statistics/controllers/statistics_controller.h"
#include "pagekit/view.h"

namespace app {

/// The Statistics page; a placeholder that shows the page's name until the page is built.
class StatisticsView : public pagekit::PageView<StatisticsController>
{
    Q_OBJECT
public:
    StatisticsView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
