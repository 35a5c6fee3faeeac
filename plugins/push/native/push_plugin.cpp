#include "push/native/push_plugin.h"

#include "push/push_channel.h"
#include "common/native_plugin.h"

void PushPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    // Nothing on this machine answers for it yet.
    plugins::registerNotImplemented(registrar, QString::fromLatin1(plugins::push::kChannel));
}
