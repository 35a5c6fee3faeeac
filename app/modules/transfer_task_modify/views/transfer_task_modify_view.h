/*
 * Ties the transfer-task edit controller to its QML tree by handing the tree's resource URL to the
 * page base class on construction.
 */
#pragma once

#include "modules/transfer_task_modify/controllers/transfer_task_modify_controller.h"
#include "pagekit/view.h"

namespace app {

/// The transfer-task edit page "修改转移任务".
class TransferTaskModifyView : public pagekit::PageView<TransferTaskModifyController>
{
    Q_OBJECT
public:
    TransferTaskModifyView()
        : PageView(
            QUrl(QStringLiteral("qrc:/qt/qml/App/modules/transfer_task_modify/views/TransferTaskModifyView.qml")))
    {
    }
};

} // namespace app
