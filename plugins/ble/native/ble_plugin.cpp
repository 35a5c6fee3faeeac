#include "ble/native/ble_plugin.h"

#include "ble/ble_channel.h"
#include "common/native_plugin.h"

#include <QBluetoothLocalDevice>

namespace {

/// Whether the machine has a Bluetooth adapter at all; without one Bluetooth LE is unsupported.
bool hasAdapter()
{
    return !QBluetoothLocalDevice::allDevices().isEmpty();
}

/// The adapter's state in the channel's words. QtBluetooth reports no transitions, so the
/// states seen here are "unavailable", "off" and "on".
QString adapterState()
{
    if (!hasAdapter())
        return QStringLiteral("unavailable");
    const QBluetoothLocalDevice device;
    if (!device.isValid())
        return QStringLiteral("unavailable");
    return device.hostMode() == QBluetoothLocalDevice::HostPoweredOff ? QStringLiteral("off")
                                                                       : QStringLiteral("on");
}

} // namespace

void BlePlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    plugins::setNativeHandler(registrar, QString::fromLatin1(plugins::ble::kChannel),
                              [](const toolkit::MethodCall &call, const toolkit::MethodResultSender &result) {
                                  if (call.method == QLatin1String("isSupported"))
                                      result.success(hasAdapter());
                                  else if (call.method == QLatin1String("adapterState"))
                                      result.success(adapterState());
                                  else
                                      result.notImplemented();
                              });
}
