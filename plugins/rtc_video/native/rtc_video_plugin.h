#pragma once

#include "toolkit/plugin_registry.h"

/// Native half of the rtc video plugin.
class RtcVideoPlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
};
