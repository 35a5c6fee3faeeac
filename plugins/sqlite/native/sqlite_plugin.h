#pragma once

#include "toolkit/plugin_registry.h"

/// Native half of the sqlite plugin.
class SqlitePlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
};
