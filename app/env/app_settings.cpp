/*
 * Resolves every deployment value through one helper that prefers an environment variable to the
 * compiled default. Nothing is cached: each call reads the environment again, so a changed
 * variable shows at the next call. Most values are returned as plain text without validation; the
 * broker port is parsed and range-checked, and the two scheme lists are split at commas.
 */
#include "env/app_settings.h"

#include <QStringList>

namespace app {

namespace {

// A variable set to empty text counts as unset, so an override can replace a default but cannot
// blank it.
QString value(const char *envName, const char *compiledDefault)
{
    const QByteArray fromEnv = qgetenv(envName);
    return fromEnv.isEmpty() ? QString::fromUtf8(compiledDefault) : QString::fromUtf8(fromEnv);
}

} // namespace

QString AppSettings::productionApiBaseUrl()
{
    return value("BOOTVANE_PRODUCTION_API_BASE_URL", "https://api.torvi.com");
}

QString AppSettings::developmentApiBaseUrl()
{
    return value("BOOTVANE_DEVELOPMENT_API_BASE_URL", "https://dev-api.torvi.com");
}

QString AppSettings::privateNetworkApiBaseUrl()
{
    return value("BOOTVANE_PRIVATE_API_BASE_URL", "http://192.168.1.100:6500");
}

QString AppSettings::devPageDevelopmentBaseUrl()
{
    return value("BOOTVANE_DEV_PAGE_DEVELOPMENT_URL", "http://dev-api.torvi.com");
}

QString AppSettings::devPageProductionBaseUrl()
{
    return value("BOOTVANE_DEV_PAGE_PRODUCTION_URL", "http://api.torvi.com");
}

QString AppSettings::devProxyAddress()
{
    return value("BOOTVANE_DEV_PROXY_ADDRESS", "192.168.1.100");
}

QString AppSettings::webPageHost()
{
    return value("BOOTVANE_WEB_PAGE_HOST", "http://www.torvi.com");
}

QString AppSettings::probeHost()
{
    return value("BOOTVANE_PROBE_HOST", "www.baidu.com");
}

QString AppSettings::defaultCargoBoxPassword()
{
    return value("BOOTVANE_DEFAULT_CARGO_BOX_PASSWORD", "587316");
}

QString AppSettings::pushAppKeyProduction()
{
    return value("BOOTVANE_PUSH_APP_KEY", "c23f2caaedf552ba13694ed5");
}

QString AppSettings::pushAppKeyDevelopment()
{
    return value("BOOTVANE_PUSH_APP_KEY_DEV", "5ea222e7d65cdd036b4f4fda");
}

QString AppSettings::pushRegistrationId()
{
    return value("BOOTVANE_PUSH_REGISTRATION_ID", "");
}

QString AppSettings::mqttBrokerHost()
{
    return value("BOOTVANE_MQTT_HOST", "mqtt.torvi.com");
}

int AppSettings::mqttBrokerPort()
{
    bool ok = false;
    const int port = value("BOOTVANE_MQTT_PORT", "1883").toInt(&ok);
    // Text that is not a number, 0, negative values and anything above 65535 fall back to the
    // default port: "70000" gives 1883, "65535" is kept.
    return ok && port > 0 && port < 65536 ? port : 1883;
}

QStringList AppSettings::returnSchemeAllowList()
{
    // Empty parts are dropped but spaces stay: "http,,https" gives two entries, while "http,
    // https" gives a second entry with a leading space that equals no scheme.
    return value("BOOTVANE_RETURN_SCHEMES", "http,https").split(u',', Qt::SkipEmptyParts);
}

QString AppSettings::updateServerBaseUrl()
{
    return value("BOOTVANE_UPDATE_BASE_URL", "https://update.torvi.com");
}

QStringList AppSettings::storeSchemeAllowList()
{
    // An override replaces the whole default list rather than adding to it.
    return value("BOOTVANE_STORE_SCHEMES", "itms-apps,market").split(u',', Qt::SkipEmptyParts);
}

QString AppSettings::questionnaireUrl()
{
    return value("BOOTVANE_QUESTIONNAIRE_URL", "https://www.wjx.cn/vm/torvi-feedback.aspx");
}

} // namespace app
