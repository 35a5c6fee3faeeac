#include "geolocation/native/geolocation_plugin.h"

#include "geolocation/geolocation_channel.h"
#include "common/native_plugin.h"

void GeolocationPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    // Nothing on this machine answers for it yet.
    plugins::registerNotImplemented(registrar, QString::fromLatin1(plugins::geolocation::kChannel));
}
