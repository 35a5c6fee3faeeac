#include "status_bar/native/status_bar_plugin.h"

#include "status_bar/status_bar_channel.h"
#include "common/native_plugin.h"

void StatusBarPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    // Nothing on this machine answers for it yet.
    plugins::registerNotImplemented(registrar, QString::fromLatin1(plugins::status_bar::kChannel));
}
