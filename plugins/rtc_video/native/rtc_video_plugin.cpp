#include "rtc_video/native/rtc_video_plugin.h"

#include "rtc_video/rtc_video_channel.h"
#include "common/native_plugin.h"

void RtcVideoPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    // Nothing on this machine answers for it yet.
    plugins::registerNotImplemented(registrar, QString::fromLatin1(plugins::rtc_video::kChannel));
}
