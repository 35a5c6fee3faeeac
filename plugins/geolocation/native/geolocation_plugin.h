#pragma once

#include "toolkit/plugin_registry.h"

/// Native half of the geolocation plugin.
class GeolocationPlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
};
