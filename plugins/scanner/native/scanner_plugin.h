#pragma once

#include "toolkit/plugin_registry.h"

/// Native half of the scanner plugin: the scan engine behind the method and event channels, and
/// the preview platform view.
class ScannerPlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
};
