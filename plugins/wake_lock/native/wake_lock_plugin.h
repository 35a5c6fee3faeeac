#pragma once

#include "toolkit/plugin_registry.h"

/// Native half of the wake lock plugin.
class WakeLockPlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
};
