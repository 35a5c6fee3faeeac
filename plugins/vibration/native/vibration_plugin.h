#pragma once

#include "toolkit/plugin_registry.h"

/// Native half of the vibration plugin.
class VibrationPlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
};
