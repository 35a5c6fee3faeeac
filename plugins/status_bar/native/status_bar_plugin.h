#pragma once

#include "toolkit/plugin_registry.h"

/// Native half of the status bar plugin.
class StatusBarPlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
};
