#pragma once

#include "toolkit/plugin_registry.h"

/// Native half of the map view plugin.
class MapViewPlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
};
