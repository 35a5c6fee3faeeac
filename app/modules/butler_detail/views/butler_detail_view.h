#pragma once

#include "modules/butler_detail/controllers/butler_detail_controller.h"
#include "pagekit/view.h"

namespace app {

/// The butler detail with map: map, mask and the snapping sheet of the butler's rows.
class ButlerDetailView : public pagekit::PageView<ButlerDetailController>
{
    Q_OBJECT
public:
    ButlerDetailView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/butler_detail/views/ButlerDetailView.qml")))
    {
    }
};

} // namespace app
