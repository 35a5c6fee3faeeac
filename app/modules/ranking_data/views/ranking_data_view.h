#pragma once

#include "modules/ranking_data/controllers/ranking_data_controller.h"
#include "pagekit/view.h"

namespace app {

/// The ranking page "配送统计": store data of a period and the boards' rankings.
class RankingDataView : public pagekit::PageView<RankingDataController>
{
    Q_OBJECT
public:
    RankingDataView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/ranking_data/views/RankingDataView.qml")))
    {
    }
};

} // namespace app
