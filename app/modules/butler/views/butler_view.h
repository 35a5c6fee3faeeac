#pragma once

#include "modules/butler/controllers/butler_controller.h"
#include "pagekit/view.h"

namespace app {

/// The list of the station's butlers: the shop's title bar, the working and resting tabs with their counts,
/// and a pull-to-refresh list under the load-state container.
class ButlerView : public pagekit::PageView<ButlerController>
{
    Q_OBJECT
public:
    ButlerView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/butler/views/ButlerView.qml")))
    {
    }
};

} // namespace app
