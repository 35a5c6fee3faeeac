#include "links/native/links_plugin.h"

#include "links/links_channel.h"
#include "common/native_plugin.h"

void LinksPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    // Nothing on this machine answers for it yet.
    plugins::registerNotImplemented(registrar, QString::fromLatin1(plugins::links::kChannel));
}
