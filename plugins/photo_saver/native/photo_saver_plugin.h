#pragma once

#include "toolkit/plugin_registry.h"

/// Native half of the photo saver plugin.
class PhotoSaverPlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
};
