#include "ble/native/ble_plugin.h"

#include "ble/ble_channel.h"
#include "common/native_plugin.h"

void BlePlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    // Nothing on this machine answers for it yet.
    plugins::registerNotImplemented(registrar, QString::fromLatin1(plugins::ble::kChannel));
}
