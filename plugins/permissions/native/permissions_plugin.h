#pragma once

#include "toolkit/plugin_registry.h"

#include <QString>

namespace plugins::permissions {
/// "granted" unless the location-permission setting says "denied".
QString locationPermissionAnswer();
} // namespace plugins::permissions

/// Native half of the permissions plugin.
class PermissionsPlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
};
