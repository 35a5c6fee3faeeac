#pragma once

#include <QString>

namespace app {

/// Values that belong to the deployment rather than to the code: hosts, keys and the default
/// cargo-box password. Each has a compiled default and can be overridden by an environment
/// variable (for development, the station simulator and tests). Nothing else in the app writes
/// one of these values as a literal. None of them is ever written to a log.
class AppSettings
{
public:
    /// API base URL of production builds (scheme and host, no trailing slash).
    static QString productionApiBaseUrl();
    /// API base URL of development builds (package name ending in ".dev").
    static QString developmentApiBaseUrl();
    /// Development server on a private network, port 6500 (developer environment page).
    static QString privateNetworkApiBaseUrl();
    /// Plain-HTTP presets offered by the developer environment page, in its order.
    static QString devPageDevelopmentBaseUrl();
    static QString devPageProductionBaseUrl();
    /// Preset proxy address of the developer environment page.
    static QString devProxyAddress();
    /// Host (scheme included) of the agreement and privacy web pages.
    static QString webPageHost();
    /// Public host name looked up as the internet probe before a log upload.
    static QString probeHost();
    /// Default cargo-box password: six decimal digits.
    static QString defaultCargoBoxPassword();
    /// Push service app keys of production and development builds.
    static QString pushAppKeyProduction();
    static QString pushAppKeyDevelopment();
    /// Registration id handed out by the push stand-in of machines without a push service;
    /// empty by default, so no "rid" header is sent.
    static QString pushRegistrationId();
    /// The one MQTT broker of remote control.
    static QString mqttBrokerHost();
    static int mqttBrokerPort();
    /// Schemes the app may open as a calling app's return URL (besides http and https).
    static QStringList returnSchemeAllowList();
    /// The app update server (scheme, host and port, no trailing slash); not the API host.
    static QString updateServerBaseUrl();
    /// Schemes of app-store pages that an offered version's store link may use, besides http
    /// and https.
    static QStringList storeSchemeAllowList();
    /// The feedback questionnaire of the outside survey service.
    static QString questionnaireUrl();
};

} // namespace app
