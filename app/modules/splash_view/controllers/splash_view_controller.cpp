#include "modules/splash_view/controllers/splash_view_controller.h"

#include "modules/login/views/login_view.h"
#include "modules/main_tab/views/main_tab_view.h"
#include "modules/tenant_mode_tab/views/tenant_mode_tab_view.h"
#include "pagekit/container.h"
#include "pagekit/navigator.h"
#include "services/socket_io_service.h"
#include "services/user_service.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(SplashLog, "app.splash")

namespace app {

SplashViewController::SplashViewController()
{
    m_jumpTimer.setSingleShot(true);
    m_jumpTimer.setInterval(kJumpDelay);
    connect(&m_jumpTimer, &QTimer::timeout, this, &SplashViewController::doJump);
}

void SplashViewController::onReady()
{
    m_jumpTimer.start();
}

void SplashViewController::onClose()
{
    m_jumpTimer.stop();
}

void SplashViewController::doJump()
{
    auto &navigator = pagekit::Navigator::instance();
    const auto noTransition = pagekit::RouteOptions::of(pagekit::Route::Transition::None);
    const auto userService = pagekit::Container::instance().find<UserService>();
    const UserModel user = userService ? userService->currentUser() : UserModel();
    if (!user.token) {
        qCInfo(SplashLog) << "nobody logged in: to the login page";
        navigator.offAll(pagekit::builder<LoginView>(), {}, noTransition);
        return;
    }
    if (auto socket = pagekit::Container::instance().find<SocketIoService>())
        socket->startCon(user.id.value_or(0), *user.token);
    setNotLimited(!user.isLimited.value_or(false));
    if (user.userType == UserService::kVehicleManagerType) {
        qCInfo(SplashLog) << "to the vehicle-manager home";
        navigator.offAll(pagekit::builder<TenantModeTabView>(), {}, noTransition);
    } else {
        qCInfo(SplashLog) << "to the station-master home";
        navigator.offAll(pagekit::builder<MainTabView>(), {}, noTransition);
    }
}

} // namespace app
