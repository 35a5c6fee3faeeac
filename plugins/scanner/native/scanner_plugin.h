#pragma once

#include "toolkit/plugin_registry.h"

/// Native half of the scanner plugin.
class ScannerPlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
};
