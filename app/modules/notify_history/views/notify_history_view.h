#pragma once

#include "modules/notify_history/controllers/notify_history_controller.h"
#include "pagekit/view.h"

namespace app {

/// The NotifyHistory page; a placeholder that shows the page's name until the page is built.
class NotifyHistoryView : public pagekit::PageView<NotifyHistoryController>
{
    Q_OBJECT
public:
    NotifyHistoryView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
