#pragma once

#include "toolkit/plugin_registry.h"

/// Native half of the toast plugin.
class ToastPlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
};
