#pragma once

#include "modules/account_deletion/controllers/account_deletion_controller.h"
#include "pagekit/view.h"

namespace app {

/// The account deletion page: the number, the three conditions and "申请注销".
class AccountDeletionView : public pagekit::PageView<AccountDeletionController>
{
    Q_OBJECT
public:
    AccountDeletionView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/account_deletion/views/AccountDeletionView.qml")))
    {
    }
};

} // namespace app
