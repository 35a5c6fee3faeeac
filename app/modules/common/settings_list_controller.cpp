/*
 * Backs a settings page with rows derived from the current user, the app version and an update
 * offer. The user rows are filled synchronously in onInit; the version and the update check start
 * in onReady and report through callbacks, each group with its own change signal. The stored offer
 * and the new-version flag together decide whether a tap on the version row opens the store.
 * Logging out goes through a confirm dialog and a server request before the local session ends.
 */
#include "modules/common/settings_list_controller.h"

#include "flows/app_update_check.h"
#include "flows/logout_flow.h"
#include "package_info/client/package_info.h"
#include "pagekit/container.h"
#include "pagekit/guarded.h"
#include "pagekit/navigator.h"
#include "services/user_service.h"
#include "utils/http_util.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"
#include "widgets/url_util.h"
#include "widgets/dialog_util.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(SettingsListLog, "app.settings_list")

namespace app {

SettingsListController::SettingsListController(QObject *parent)
    : Controller(parent)
{
}

QString SettingsListController::versionText() const
{
    return QStringLiteral("版本") + m_version + u'.' + m_buildNumber;
}

void SettingsListController::onInit()
{
    readUserRows();
}

void SettingsListController::onReady()
{
    getVersion();
    checkUpdate();
}

void SettingsListController::readUserRows()
{
    // Without a UserService the rows are built from a default UserModel.
    UserModel user;
    if (auto users = pagekit::Container::instance().find<UserService>())
        user = users->currentUser();
    const bool vehicleManager = user.userType == UserService::kVehicleManagerType;
    const QString shopName = user.shopName.value_or(QString());
    // An absent shop name and an empty one are treated alike, since value_or() has already merged
    // them.
    m_shopLabel = QStringLiteral("当前门店  ") + (shopName.isEmpty() ? QStringLiteral("暂无门店") : shopName);
    m_showArrange = !vehicleManager;
    m_showCommunity = notLimited() && !vehicleManager;
    // One signal serves the label and both visibility flags, so it comes after all three are set.
    Q_EMIT userRowsChanged();
}

void SettingsListController::getVersion()
{
    plugins::PackageInfo::fromPlatform(this, [this](const plugins::PackageInfo &package) {
        // An unchanged answer emits nothing. Otherwise both parts are stored before the signal, so
        // versionText() never joins a new version to an old build number.
        if (package.version == m_version && package.buildNumber == m_buildNumber)
            return;
        m_version = package.version;
        m_buildNumber = package.buildNumber;
        Q_EMIT versionChanged();
    });
}

void SettingsListController::checkUpdate()
{
    AppUpdateCheck::check(AppUpdateCheck::Form::BundleIdentifier, this,
                          pagekit::guarded(this, [this](const AppUpdateCheck::Outcome &outcome) {
                              // A check that brings no offer keeps the one stored earlier.
                              if (!outcome.offer)
                                  return;
                              m_offer = outcome.offer;
                              // The offer is stored even when it is not newer, but only a newer
                              // one raises the flag. The flag is never lowered here, so its signal
                              // fires at most once.
                              if (outcome.newer && !m_hasNewVersion) {
                                  m_hasNewVersion = true;
                                  Q_EMIT hasNewVersionChanged();
                              }
                          }));
}

void SettingsListController::openOffer()
{
    // m_offer is tested first because the last condition dereferences it. With an offer stored but
    // no flag, a tap does nothing if m_versionTapNeedsFlag is set; otherwise it opens the link,
    // provided the offer has one.
    if (!m_offer || (m_versionTapNeedsFlag && !m_hasNewVersion) || !m_offer->appStoreUrl)
        return;
    UrlUtil::openOutsideUrl(*m_offer->appStoreUrl);
}

void SettingsListController::goSwitchShop()
{
    PageRegistry::to(PageRoutes::kShopSwitch);
}

void SettingsListController::goCommunityManage()
{
    PageRegistry::to(PageRoutes::kCommunityManage);
}

void SettingsListController::goArrangement()
{
    PageRegistry::to(PageRoutes::kArrangementList);
}

void SettingsListController::goAccountDeletion()
{
    PageRegistry::to(PageRoutes::kAccountDeletion);
}

void SettingsListController::logout()
{
    DialogOptions options;
    options.title = QStringLiteral("提示");
    options.content = QStringLiteral("确定要退出登录吗?");
    // Nothing is sent until the user confirms. The session is captured when the request is made,
    // not when the reply arrives, so logoutOf() receives the session the request was made under.
    options.onConfirm = pagekit::guarded(this, [this] {
        // The log-out belongs to no page: it finishes whatever the page does meanwhile.
        HttpUtil::create()->post(QStringLiteral("/user/logout"), QVariantMap(), HttpUtil::kNoPage,
                                 [session = LogoutFlow::liveSession()](const HttpUtil::Reply &reply) {
                                     // The local log-out waits for the server's success; a failed
                                     // request leaves the user logged in.
                                     if (!HttpUtil::succeeded(reply)) {
                                         qCInfo(SettingsListLog) << "log-out refused; staying logged in";
                                         return;
                                     }
                                     LogoutFlow::logoutOf(session, QStringLiteral("退出登录"));
                                 },
                                 {.useLoading = true});
    });
    DialogUtil::showDialog(std::move(options));
}

void SettingsListController::back()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
