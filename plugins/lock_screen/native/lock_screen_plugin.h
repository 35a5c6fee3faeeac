#pragma once

#include "toolkit/plugin_registry.h"

/// Native half of the lock screen plugin.
class LockScreenPlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
};
