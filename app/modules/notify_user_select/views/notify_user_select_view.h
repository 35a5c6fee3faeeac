#pragma once

#include "modules/notify_user_select/controllers/notify_user_select_controller.h"
#include "pagekit/view.h"

namespace app {

/// The receiver picker: "请选择收件人（可多选）" with the "+" to the notification list, one
/// tickable row per receiver, and "确定" fixed at the bottom.
class NotifyUserSelectView : public pagekit::PageView<NotifyUserSelectController>
{
    Q_OBJECT
public:
    NotifyUserSelectView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/notify_user_select/views/NotifyUserSelectView.qml")))
    {
    }
};

} // namespace app
