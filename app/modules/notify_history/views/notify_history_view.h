#pragma once

#include "modules/notify_history/controllers/notify_history_controller.h"
#include "pagekit/view.h"

namespace app {

/// The notification history: the 7-day note and one card per sent notification, page by page.
class NotifyHistoryView : public pagekit::PageView<NotifyHistoryController>
{
    Q_OBJECT
public:
    NotifyHistoryView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/notify_history/views/NotifyHistoryView.qml")))
    {
    }
};

} // namespace app
