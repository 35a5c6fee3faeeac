#pragma once

#include "modules/notify_user_select/controllers/notify_user_select_controller.h"
#include "pagekit/view.h"

namespace app {

/// The NotifyUserSelect page; a placeholder that shows the page's name until the page is built.
class NotifyUserSelectView : public pagekit::PageView<NotifyUserSelectController>
{
    Q_OBJECT
public:
    NotifyUserSelectView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
