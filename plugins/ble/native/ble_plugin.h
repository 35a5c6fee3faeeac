#pragma once

#include "toolkit/plugin_registry.h"

/// Native half of the ble plugin.
class BlePlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
};
