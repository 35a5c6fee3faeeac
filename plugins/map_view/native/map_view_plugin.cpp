#include "map_view/native/map_view_plugin.h"

#include "map_view/map_view_channel.h"
#include "common/native_plugin.h"

void MapViewPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    // Nothing on this machine answers for it yet.
    plugins::registerNotImplemented(registrar, QString::fromLatin1(plugins::map_view::kChannel));
}
