/*
 * Fetches the device's description over the method channel and keeps only its model.
 */
#include "device_info/client/device_info.h"

#include "device_info/device_info_channel.h"
#include "toolkit/binding.h"
#include "toolkit/method_channel.h"

namespace plugins {

void DeviceInfo::fromPlatform(QObject *context, std::function<void(const DeviceInfo &)> done)
{
    toolkit::MethodChannel(QString::fromLatin1(device_info::kChannel),
                           toolkit::Binding::ensureInitialized().messenger())
        .invokeMethod(QStringLiteral("getDeviceInfo"), {}, context, [done](const toolkit::MethodResult &result) {
            // A value that is not a map converts to an empty one, so the model is then an empty
            // string.
            done(DeviceInfo{result.value.toMap().value(QStringLiteral("model")).toString()});
        });
}

} // namespace plugins
