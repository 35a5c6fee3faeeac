#pragma once

#include "toolkit/plugin_registry.h"

/// Native half of the message bridge plugin.
class MessageBridgePlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
};
