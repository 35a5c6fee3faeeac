/*
 * Answers the permission channel's check and request calls from an environment variable, filtering
 * first by method and then by permission name.
 */
#include "permissions/native/permissions_plugin.h"

#include "common/native_plugin.h"
#include "permissions/permissions_channel.h"

namespace plugins::permissions {

QString locationPermissionAnswer()
{
    // The variable is read again on each call. " Denied " is trimmed and lower-cased to denied,
    // while an unset variable or a value such as "no" gives granted.
    const QString setting = qEnvironmentVariable(kLocationPermissionEnv).trimmed().toLower();
    return setting == QLatin1String("denied") ? QStringLiteral("denied") : QStringLiteral("granted");
}

} // namespace plugins::permissions

void PermissionsPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    using namespace plugins::permissions;
    plugins::setNativeHandler(
        registrar, QString::fromLatin1(kChannel),
        [](const toolkit::MethodCall &call, const toolkit::MethodResultSender &result) {
            if (call.method != QLatin1String(kCheck) && call.method != QLatin1String(kRequest)) {
                result.notImplemented();
                return;
            }
            const QString permission = call.arguments.toMap().value(QStringLiteral("permission")).toString();
            // A missing argument map or name arrives here as an empty string and gets the error
            // too.
            if (permission != QLatin1String("location")) {
                result.error(QStringLiteral("unknown_permission"), permission);
                return;
            }
            // No prompt on this machine: the setting answers both the check and the request.
            result.success(locationPermissionAnswer());
        });
}
