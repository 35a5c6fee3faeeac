#pragma once

#include "modules/ranking_data/controllers/ranking_data_controller.h"
#include "pagekit/view.h"

namespace app {

/// The RankingData page; a placeholder that shows the page's name until the page is built.
class RankingDataView : public pagekit::PageView<RankingDataController>
{
    Q_OBJECT
public:
    RankingDataView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
