#include "sound/native/sound_plugin.h"

#include "sound/sound_channel.h"
#include "common/native_plugin.h"

void SoundPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    // Nothing on this machine answers for it yet.
    plugins::registerNotImplemented(registrar, QString::fromLatin1(plugins::sound::kChannel));
}
