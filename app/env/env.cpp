/*
 * Holds one process-wide API base URL, empty until a setter runs; an empty host passed to setEnv
 * selects the production one.
 */
#include "env/env.h"

#include "env/app_settings.h"

namespace app {

namespace {
QString &apiBaseUrlStorage()
{
    static QString url;
    return url;
}
} // namespace

QString apiBaseUrl()
{
    return apiBaseUrlStorage();
}

void setApiBaseUrl(const QString &url)
{
    apiBaseUrlStorage() = url;
}

void setEnv(const QString &host)
{
    setApiBaseUrl(host.isEmpty() ? AppSettings::productionApiBaseUrl() : host);
}

} // namespace app
