#include "flows/logout_flow.h"

#include "pagekit/container.h"
#include "services/socket_io_service.h"
#include "services/user_service.h"
#include "utils/common_util.h"
#include "utils/http_app_interceptor.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(LogoutFlowLog, "app.logout")

namespace app {

namespace {

void leaveToLogin(const QString &toastText, LogoutFlow::ToastAt at)
{
    if (auto socket = pagekit::Container::instance().find<SocketIoService>())
        socket->disconnect();
    // The ended login's requests still in flight leave the overlay alone when they end (it may
    // be the next login's by then), so it goes with their pages.
    CommonUtil::dismissLoading();
    if (at == LogoutFlow::ToastAt::BeforeLoginPage)
        CommonUtil::showToast(toastText);
    pagekit::RouteOptions options;
    options.transition = pagekit::Route::Transition::None;
    PageRegistry::offAll(PageRoutes::kLogin, {}, options);
    if (at == LogoutFlow::ToastAt::AfterLoginPage)
        CommonUtil::showToast(toastText);
}

// The client's log-out on an expired login is this sequence, from the moment the App library is
// loaded.
[[maybe_unused]] const bool kLogsOutOnExpiredLogin =
    (HttpAppInterceptor::setLogout([](const QString &toastText) { LogoutFlow::logout(toastText); }), true);

} // namespace

void LogoutFlow::logout(const QString &toastText)
{
    logout(toastText, ToastAt::AfterLoginPage);
}

void LogoutFlow::logout(const QString &toastText, ToastAt at)
{
    qCInfo(LogoutFlowLog) << "logging out";
    auto userService = pagekit::Container::instance().find<UserService>();
    if (!userService) {
        leaveToLogin(toastText, at);
        return;
    }
    userService->clearLoginStorage([toastText, at] { leaveToLogin(toastText, at); });
}

UserSession LogoutFlow::liveSession()
{
    auto userService = pagekit::Container::instance().find<UserService>();
    return userService ? userService->liveSession() : UserSession{};
}

void LogoutFlow::logoutOf(const UserSession &session, const QString &toastText, ToastAt at)
{
    auto userService = pagekit::Container::instance().find<UserService>();
    if (userService && !userService->isLive(session)) {
        qCInfo(LogoutFlowLog) << "that login has ended already; nothing to log out";
        return;
    }
    logout(toastText, at);
}

} // namespace app
