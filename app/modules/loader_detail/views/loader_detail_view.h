#pragma once

#include "modules/loader_detail/controllers/loader_detail_controller.h"
#include "pagekit/view.h"

namespace app {

/// The loader detail: the name row with the phone icon and the role row with "切换角色".
class LoaderDetailView : public pagekit::PageView<LoaderDetailController>
{
    Q_OBJECT
public:
    LoaderDetailView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/loader_detail/views/LoaderDetailView.qml")))
    {
    }
};

} // namespace app
