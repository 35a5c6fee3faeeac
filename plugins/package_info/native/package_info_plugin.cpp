/*
 * Answers a single call, "getAll", with the app's name, package name, version and build number.
 * Only the package name can change at run time, through an environment variable; the rest is fixed
 * when the program is built.
 */
#include "package_info/native/package_info_plugin.h"

#include "common/native_plugin.h"
#include "package_info/package_info_channel.h"

namespace {
// qgetenv gives an empty array both for an unset variable and for one set to nothing, so either
// case yields the fallback.
QString fromEnvOr(const char *name, const char *fallback)
{
    const QByteArray value = qgetenv(name);
    return QString::fromUtf8(value.isEmpty() ? QByteArray(fallback) : value);
}
} // namespace

void PackageInfoPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    plugins::setNativeHandler(
        registrar, QString::fromLatin1(plugins::package_info::kChannel),
        [](const toolkit::MethodCall &call, const toolkit::MethodResultSender &result) {
            if (call.method != QLatin1String("getAll")) {
                result.notImplemented();
                return;
            }
            // The package name decides the build flavour; a development run overrides it.
            result.success(QVariantMap{
                {QStringLiteral("appName"), QStringLiteral("torvi站长")},
                {QStringLiteral("packageName"), fromEnvOr("BOOTVANE_PACKAGE_NAME", BOOTVANE_PACKAGE_NAME)},
                {QStringLiteral("version"), QStringLiteral(BOOTVANE_VERSION)},
                {QStringLiteral("buildNumber"), QStringLiteral(BOOTVANE_BUILD_NUMBER)},
            });
        });
}
