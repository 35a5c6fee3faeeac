#pragma once

#include "modules/dispatcher_select/controllers/dispatcher_select_controller.h"
#include "pagekit/view.h"

namespace app {

/// The rider reassignment page "改派骑手" (built alike with the butler choice page).
class DispatcherSelectView : public pagekit::PageView<DispatcherSelectController>
{
    Q_OBJECT
public:
    DispatcherSelectView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/common/views/PersonPickPage.qml")))
    {
    }
};

} // namespace app
