/*
 * Asks the native half for the app's details and hands them to the callback as one struct.
 */
#include "package_info/client/package_info.h"

#include "package_info/package_info_channel.h"
#include "toolkit/binding.h"
#include "toolkit/method_channel.h"

namespace plugins {

void PackageInfo::fromPlatform(QObject *context, std::function<void(const PackageInfo &)> done)
{
    toolkit::MethodChannel(QString::fromLatin1(package_info::kChannel),
                           toolkit::Binding::ensureInitialized().messenger())
        .invokeMethod(QStringLiteral("getAll"), {}, context, [done](const toolkit::MethodResult &result) {
            // A reply that holds no map, or lacks a key, leaves empty strings. The values below
            // fill the struct by position, so they must follow the order of its fields.
            const QVariantMap map = result.value.toMap();
            done(PackageInfo{
                map.value(QStringLiteral("appName")).toString(), map.value(QStringLiteral("packageName")).toString(),
                map.value(QStringLiteral("version")).toString(), map.value(QStringLiteral("buildNumber")).toString()});
        });
}

} // namespace plugins
