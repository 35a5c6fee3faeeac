#include "connectivity/native/connectivity_plugin.h"

#include "common/native_plugin.h"
#include "connectivity/connectivity_channel.h"

#include <QNetworkInformation>

namespace {

/// What kind of connection the phone has, as the app's connectivity check reads it.
QString connectionKind()
{
    // The backend is loaded at the first check, not at start: loading it reads the present state.
    // Without a backend (no network manager on the machine) the state stays unknown, which the
    // app counts as connected.
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadDefaultBackend();
    auto *info = QNetworkInformation::instance();
    if (!info)
        return QStringLiteral("unknown");
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Disconnected:
        return QStringLiteral("none");
    case QNetworkInformation::Reachability::Unknown:
        return QStringLiteral("unknown");
    default:
        break;
    }
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet:
        return QStringLiteral("ethernet");
    case QNetworkInformation::TransportMedium::WiFi:
        return QStringLiteral("wifi");
    case QNetworkInformation::TransportMedium::Cellular:
        return QStringLiteral("mobile");
    case QNetworkInformation::TransportMedium::Bluetooth:
        return QStringLiteral("bluetooth");
    default:
        return QStringLiteral("other");
    }
}

} // namespace

void ConnectivityPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    plugins::setNativeHandler(registrar, QString::fromLatin1(plugins::connectivity::kChannel),
                              [](const toolkit::MethodCall &call, const toolkit::MethodResultSender &result) {
                                  if (call.method == QLatin1String("check"))
                                      result.success(connectionKind());
                                  else
                                      result.notImplemented();
                              });
}
