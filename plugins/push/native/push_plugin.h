#pragma once

#include "toolkit/plugin_registry.h"

/// Native half of the push plugin.
class PushPlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
};
