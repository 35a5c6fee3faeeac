#pragma once

#include "modules/loader/controllers/loader_controller.h"
#include "pagekit/view.h"

namespace app {

/// The list of the station's loaders: the shop's title bar, the working and resting tabs with their counts,
/// and a pull-to-refresh list under the load-state container.
class LoaderView : public pagekit::PageView<LoaderController>
{
    Q_OBJECT
public:
    LoaderView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/loader/views/LoaderView.qml")))
    {
    }
};

} // namespace app
