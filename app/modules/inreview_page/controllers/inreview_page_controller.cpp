/*
 * Asks the server whether the account review has ended and routes on the answer. refreshStatus
 * posts the check and hands a successful reply to handleReviewStatus, which records the result in
 * the shared UserService before routing restarts at the splash page. While the review runs, or
 * while the reply names no user type, the user stays on this page.
 */
#include "modules/inreview_page/controllers/inreview_page_controller.h"

#include "pagekit/container.h"
#include "services/user_service.h"
#include "utils/http_util.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(InreviewLog, "app.inreview")

namespace app {

namespace {

// A key present with a JSON null counts as absent too; otherwise a null userType would be stored
// as 0 by toInteger().
bool isAbsent(const QJsonObject &map, const QString &key)
{
    return !map.contains(key) || map.value(key).isNull();
}

} // namespace

void InreviewPageController::refreshStatus()
{
    HttpUtil::create()->post(kReviewStatusPath, QVariantMap(), this,
                             [this](const HttpUtil::Reply &reply) {
                                 if (HttpUtil::succeeded(reply))
                                     handleReviewStatus(*reply);
                             },
                             {.useLoading = true});
}

void InreviewPageController::handleReviewStatus(const QJsonObject &reply)
{
    const auto userService = pagekit::Container::instance().find<UserService>();
    if (!userService)
        return;
    // A missing or non-boolean isInReview reads as false, so the userType test below still has to
    // pass before the user is moved on.
    const bool inReview = reply.value(QStringLiteral("isInReview")).toBool();
    userService->setInReview(inReview);
    if (inReview) {
        qCInfo(InreviewLog) << "still under review";
        return;
    }
    if (isAbsent(reply, QStringLiteral("userType"))) {
        qCInfo(InreviewLog) << "review over but no user type yet";
        return;
    }
    userService->setUserType(reply.value(QStringLiteral("userType")).toInteger());
    if (!isAbsent(reply, QStringLiteral("shopName")))
        userService->setShopName(reply.value(QStringLiteral("shopName")).toString());
    qCInfo(InreviewLog) << "review over: restarting at the splash page";
    PageRegistry::offAll(PageRoutes::kSplashView);
}

void InreviewPageController::openSettings()
{
    PageRegistry::to(PageRoutes::kSettingPage);
}

} // namespace app
