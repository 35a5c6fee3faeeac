/*
 * Holds the splash page for a single-shot wait that starts in onReady and is cancelled in onClose,
 * then picks the next page from the current user. With a session, the socket connection is started
 * and the not-limited flag set before a home page opens.
 */
#include "modules/splash_view/controllers/splash_view_controller.h"

#include "pagekit/container.h"
#include "services/socket_io_service.h"
#include "services/user_service.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"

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
    const auto noTransition = pagekit::RouteOptions::of(pagekit::Route::Transition::None);
    const auto userService = pagekit::Container::instance().find<UserService>();
    const UserModel user = userService ? userService->currentUser() : UserModel();
    // Nothing below tests user.id or user.token again before dereferencing them.
    if (!user.hasSession()) {
        qCInfo(SplashLog) << "nobody logged in: to the login page";
        PageRegistry::offAll(PageRoutes::kLogin, {}, noTransition);
        return;
    }
    if (auto socket = pagekit::Container::instance().find<SocketIoService>())
        socket->startCon(*user.id, *user.token);
    // An unset isLimited counts as not limited. This precedes the routing because
    // StatisticsController reads notLimited() in its constructor.
    setNotLimited(!user.isLimited.value_or(false));
    if (user.userType == UserService::kVehicleManagerType) {
        qCInfo(SplashLog) << "to the vehicle-manager home";
        PageRegistry::offAll(PageRoutes::kTenantModeTab, {}, noTransition);
    } else {
        qCInfo(SplashLog) << "to the station-master home";
        PageRegistry::offAll(PageRoutes::kMainTab, {}, noTransition);
    }
}

} // namespace app
