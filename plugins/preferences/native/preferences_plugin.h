#pragma once

#include "toolkit/plugin_registry.h"

/// Native half of the preferences plugin.
class PreferencesPlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
};
