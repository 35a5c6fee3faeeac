/*
 * Shows the user's number and runs the account deletion as a chain of callbacks: the dialog's
 * confirmation posts the request, and a successful reply hands over to LogoutFlow. The number is
 * read once, in the constructor, so it stays the same for the controller's life.
 */
#include "modules/account_deletion/controllers/account_deletion_controller.h"

#include "flows/logout_flow.h"
#include "pagekit/container.h"
#include "pagekit/guarded.h"
#include "pagekit/navigator.h"
#include "services/user_service.h"
#include "utils/http_util.h"
#include "widgets/dialog_util.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(AccountDeletionLog, "app.account_deletion")

namespace app {

AccountDeletionController::AccountDeletionController(QObject *parent)
    : Controller(parent)
{
    // With no user service registered, or a user without a number, m_mobile stays empty.
    if (auto users = pagekit::Container::instance().find<UserService>())
        m_mobile = users->currentUser().mobile.value_or(QString());
}

void AccountDeletionController::deleteAccount()
{
    DialogOptions options;
    options.title = QStringLiteral("提示");
    options.content = QStringLiteral("确认要注销账号吗? 注销一段时间内将不能重新注册");
    options.onConfirm = pagekit::guarded(this, [this] {
        // The deletion and the log-out after it belong to no page: they finish whatever the
        // page does meanwhile.
        HttpUtil::create()->post(kDeletePath, QVariantMap(), HttpUtil::kNoPage,
                                 [session = LogoutFlow::liveSession()](const HttpUtil::Reply &reply) {
                                     // A failed reply ends the chain before logoutOf, so the login
                                     // is kept.
                                     if (!HttpUtil::succeeded(reply)) {
                                         qCInfo(AccountDeletionLog) << "deletion refused; the account stays";
                                         return;
                                     }
                                     // The session was captured when the request was posted, not
                                     // when the reply came, so the log-out is aimed at the login
                                     // that asked for the deletion.
                                     LogoutFlow::logoutOf(session, QStringLiteral("操作成功"),
                                                          LogoutFlow::ToastAt::BeforeLoginPage);
                                 },
                                 {.useLoading = true});
    });
    DialogUtil::showDialog(std::move(options));
}

void AccountDeletionController::back()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
