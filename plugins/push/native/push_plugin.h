#pragma once

#include "toolkit/plugin_registry.h"

/// Native half of the push plugin. No push service exists on this machine, so it stands in for
/// one: it hands out the registration id it was set up with, records the authority and badge
/// calls, and delivers injected notifications and messages to the app over its event channel.
/// With BOOTVANE_PUSH_SIM_URL it registers with that push service instead (the station
/// simulator's), hands out the id the service gave it and delivers what the service sends.
class PushPlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
};
