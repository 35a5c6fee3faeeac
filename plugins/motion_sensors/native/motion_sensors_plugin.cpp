#include "motion_sensors/native/motion_sensors_plugin.h"

#include "motion_sensors/motion_sensors_channel.h"
#include "common/native_plugin.h"

void MotionSensorsPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    // Nothing on this machine answers for it yet.
    plugins::registerNotImplemented(registrar, QString::fromLatin1(plugins::motion_sensors::kChannel));
}
