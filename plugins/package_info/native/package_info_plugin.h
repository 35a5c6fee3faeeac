#pragma once

#include "toolkit/plugin_registry.h"

/// Native half of the package info plugin.
class PackageInfoPlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
};
