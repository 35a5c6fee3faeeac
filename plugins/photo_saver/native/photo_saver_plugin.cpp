#include "photo_saver/native/photo_saver_plugin.h"

#include "photo_saver/photo_saver_channel.h"
#include "common/native_plugin.h"

void PhotoSaverPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    // Nothing on this machine answers for it yet.
    plugins::registerNotImplemented(registrar, QString::fromLatin1(plugins::photo_saver::kChannel));
}
