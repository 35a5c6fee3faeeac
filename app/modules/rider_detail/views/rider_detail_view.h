#pragma once

#include "modules/rider_detail/controllers/rider_detail_controller.h"
#include "pagekit/view.h"

namespace app {

/// The rider detail without map: the dispatch panel, then the rows 姓名, 类型, 角色, 状态, 带单量
/// and 转单量 with their switches and steppers.
class RiderDetailView : public pagekit::PageView<RiderDetailController>
{
    Q_OBJECT
public:
    RiderDetailView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/rider_detail/views/RiderDetailView.qml")))
    {
    }
};

} // namespace app
