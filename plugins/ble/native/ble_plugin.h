#pragma once

#include "toolkit/plugin_registry.h"

/// Native half of the Bluetooth LE plugin: answers whether the device supports Bluetooth LE and
/// the adapter's state, from the machine's Bluetooth adapters.
class BlePlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
};
