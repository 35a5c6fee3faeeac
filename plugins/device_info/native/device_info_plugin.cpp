/*
 * Answers the device info channel with a map describing the system it runs on, built afresh for
 * each request from QSysInfo and one environment variable.
 */
#include "device_info/native/device_info_plugin.h"

#include "common/native_plugin.h"
#include "device_info/device_info_channel.h"

#include <QSysInfo>

void DeviceInfoPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    plugins::setNativeHandler(
        registrar, QString::fromLatin1(plugins::device_info::kChannel),
        [](const toolkit::MethodCall &call, const toolkit::MethodResultSender &result) {
            if (call.method != QLatin1String("getDeviceInfo")) {
                result.notImplemented();
                return;
            }
            // Unset and empty are treated alike: both fall back to the system's product name.
            // Otherwise the variable's text, read as UTF-8, is the model.
            const QByteArray model = qgetenv("BOOTVANE_DEVICE_MODEL");
            result.success(QVariantMap{
                {QStringLiteral("model"), model.isEmpty() ? QSysInfo::prettyProductName() : QString::fromUtf8(model)},
                {QStringLiteral("machine"), QSysInfo::currentCpuArchitecture()},
                {QStringLiteral("systemName"), QSysInfo::productType()},
                {QStringLiteral("systemVersion"), QSysInfo::productVersion()},
                {QStringLiteral("isPhysicalDevice"), false},
            });
        });
}
