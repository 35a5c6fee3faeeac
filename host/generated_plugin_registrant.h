#pragma once

#include "toolkit/plugin_registry.h"

/// Registers every native plugin of the app with the registry, in a fixed order.
class GeneratedPluginRegistrant
{
public:
    GeneratedPluginRegistrant() = delete;
    static void registerWithRegistry(toolkit::PluginRegistry *registry);
};
