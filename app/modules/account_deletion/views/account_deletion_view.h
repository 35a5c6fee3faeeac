#pragma once

#include "modules/account_deletion/controllers/account_deletion_controller.h"
#include "pagekit/view.h"

namespace app {

/// The AccountDeletion page; a placeholder that shows the page's name until the page is built.
class AccountDeletionView : public pagekit::PageView<AccountDeletionController>
{
    Q_OBJECT
public:
    AccountDeletionView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
