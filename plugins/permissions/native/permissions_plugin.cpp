#include "permissions/native/permissions_plugin.h"

#include "permissions/permissions_channel.h"
#include "common/native_plugin.h"

void PermissionsPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    // Nothing on this machine answers for it yet.
    plugins::registerNotImplemented(registrar, QString::fromLatin1(plugins::permissions::kChannel));
}
