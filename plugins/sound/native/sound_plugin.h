#pragma once

#include "toolkit/plugin_registry.h"

/// Native half of the sound plugin.
class SoundPlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
};
