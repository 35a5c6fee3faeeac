#pragma once

#include "toolkit/plugin_registry.h"

/// Native half of the device info plugin.
class DeviceInfoPlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
};
