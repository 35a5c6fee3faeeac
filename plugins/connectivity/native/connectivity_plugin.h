#pragma once

#include "toolkit/plugin_registry.h"

/// Native half of the connectivity plugin.
class ConnectivityPlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
};
