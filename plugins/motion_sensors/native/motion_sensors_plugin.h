#pragma once

#include "toolkit/plugin_registry.h"

/// Native half of the motion sensors plugin: streams accelerometer samples (QtSensors'
/// QAccelerometer where a real backend exists) and accepts injected samples.
class MotionSensorsPlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
};
