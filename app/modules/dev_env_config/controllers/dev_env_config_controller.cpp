/*
 * Switches the app-wide API base URL between three configured entries and keeps the page's own
 * proxy text and switch. The chosen entry and the shown URL are separate values: choosing sets the
 * first at once, while the second is read back from apiBaseUrl() on opening and on each
 * rebuildRequested signal.
 */
#include "modules/dev_env_config/controllers/dev_env_config_controller.h"

#include "env/app_settings.h"
#include "env/env.h"
#include "toolkit/binding.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(DevEnvLog, "app.devenv")

namespace app {

namespace {

// The development host is the entry chosen when the page opens.
constexpr int kInitialEntry = 1;

} // namespace

// m_currentUrl reads m_baseUrls while being initialized, so m_baseUrls must stay declared before
// it in the class.
DevEnvConfigController::DevEnvConfigController()
    : m_proxyAddress(AppSettings::devProxyAddress())
    , m_baseUrls{AppSettings::privateNetworkApiBaseUrl(), AppSettings::devPageDevelopmentBaseUrl(),
                 AppSettings::devPageProductionBaseUrl()}
    , m_currentUrl(m_baseUrls.at(kInitialEntry))
{
    // A forced update of the app also rebuilds this page's header.
    connect(&toolkit::Binding::ensureInitialized(), &toolkit::Binding::rebuildRequested, this,
            &DevEnvConfigController::refreshShownBaseUrl);
}

void DevEnvConfigController::onInit()
{
    // The URL is set first because the refresh reads it back.
    setApiBaseUrl(m_currentUrl);
    refreshShownBaseUrl();
}

void DevEnvConfigController::onReady()
{
    connect(this, &DevEnvConfigController::proxyAddressChanged, this,
            [this] { qCDebug(DevEnvLog) << "proxy address" << m_proxyAddress; });
}

QString DevEnvConfigController::filterProxyText(const QString &text)
{
    QString kept;
    for (const QChar c : text) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'))
            kept.append(c);
    }
    // The cut comes after the filtering, so dropped characters do not count towards the limit:
    // "a1.2 b" gives "1.2".
    return kept.left(kProxyMaxLength);
}

void DevEnvConfigController::setProxyAddress(const QString &text)
{
    // Text that filters down to the current address ends here, without a rebuild.
    if (!pagekit::assign(this, m_proxyAddress, filterProxyText(text), &DevEnvConfigController::proxyAddressChanged))
        return;
    toolkit::Binding::ensureInitialized().requestRebuild();
}

void DevEnvConfigController::chooseUrl(int index)
{
    if (index < 0 || index >= m_baseUrls.size())
        return;
    const QString url = m_baseUrls.at(index);
    setApiBaseUrl(url);
    // Only the chosen mark moves here; the shown URL waits for the next rebuild request.
    setCurrentUrl(url);
}

void DevEnvConfigController::toggleUseProxy()
{
    setUseProxy(!m_useProxy);
}

void DevEnvConfigController::openLogin()
{
    PageRegistry::to(PageRoutes::kLogin, {}, pagekit::RouteOptions::of(pagekit::Route::Transition::DialogStyle));
}

void DevEnvConfigController::refreshShownBaseUrl()
{
    setShownBaseUrl(apiBaseUrl());
}

} // namespace app
