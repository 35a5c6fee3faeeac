#pragma once

#include "toolkit/plugin_registry.h"

/// Native half of the permissions plugin.
class PermissionsPlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
};
