#pragma once

#include "modules/dispatcher_select/controllers/dispatcher_select_controller.h"
#include "pagekit/view.h"

namespace app {

/// The DispatcherSelect page; a placeholder that shows the page's name until the page is built.
class DispatcherSelectView : public pagekit::PageView<DispatcherSelectController>
{
    Q_OBJECT
public:
    DispatcherSelectView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
