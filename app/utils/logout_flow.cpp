/*
 * Logs out in a fixed order: UserService clears the stored login first, and its completion
 * callback disconnects the socket, replaces the open pages with the login page and shows the
 * toast. When no UserService is found, the clearing is skipped.
 */
#include "utils/logout_flow.h"

#include "modules/login/views/login_view.h"
#include "pagekit/container.h"
#include "pagekit/navigator.h"
#include "services/socket_io_service.h"
#include "services/user_service.h"
#include "utils/common_util.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(LogoutFlowLog, "app.logout")

namespace app {

namespace {

void leaveToLogin(const QString &toastText)
{
    if (auto socket = pagekit::Container::instance().find<SocketIoService>())
        socket->disconnect();
    pagekit::RouteOptions options;
    options.transition = pagekit::Route::Transition::None;
    pagekit::Navigator::instance().offAll([] { return std::make_unique<LoginView>(); }, {}, options);
    CommonUtil::showToast(toastText);
}

} // namespace

void LogoutFlow::logout(const QString &toastText)
{
    qCInfo(LogoutFlowLog) << "logging out";
    auto userService = pagekit::Container::instance().find<UserService>();
    if (!userService) {
        leaveToLogin(toastText);
        return;
    }
    // Captured by value, since the caller's string may be gone by the time the callback runs.
    userService->clearLoginStorage([toastText] { leaveToLogin(toastText); });
}

} // namespace app
