#include "toast/native/toast_plugin.h"

#include "toast/toast_channel.h"
#include "common/native_plugin.h"

void ToastPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    // Nothing on this machine answers for it yet.
    plugins::registerNotImplemented(registrar, QString::fromLatin1(plugins::toast::kChannel));
}
