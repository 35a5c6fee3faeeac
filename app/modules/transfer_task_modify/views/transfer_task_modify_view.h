#pragma once

#include "modules/transfer_task_modify/controllers/transfer_task_modify_controller.h"
#include "pagekit/view.h"

namespace app {

/// The TransferTaskModify page; a placeholder that shows the page's name until the page is built.
class TransferTaskModifyView : public pagekit::PageView<TransferTaskModifyController>
{
    Q_OBJECT
public:
    TransferTaskModifyView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
