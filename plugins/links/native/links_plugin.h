#pragma once

#include "toolkit/plugin_registry.h"

/// Native half of the links plugin.
class LinksPlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
};
