#pragma once

#include "toolkit/plugin_registry.h"

/// Native half of the url launcher plugin.
class UrlLauncherPlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
};
