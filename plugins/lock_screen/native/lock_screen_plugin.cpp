#include "lock_screen/native/lock_screen_plugin.h"

#include "lock_screen/lock_screen_channel.h"
#include "common/native_plugin.h"

void LockScreenPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    // Nothing on this machine answers for it yet.
    plugins::registerNotImplemented(registrar, QString::fromLatin1(plugins::lock_screen::kChannel));
}
