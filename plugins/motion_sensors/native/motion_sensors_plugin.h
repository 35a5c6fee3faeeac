#pragma once

#include "toolkit/plugin_registry.h"

/// Native half of the motion sensors plugin.
class MotionSensorsPlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
};
