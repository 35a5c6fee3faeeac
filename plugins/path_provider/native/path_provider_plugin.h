#pragma once

#include "toolkit/plugin_registry.h"

/// Native half of the path provider plugin.
class PathProviderPlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
};
