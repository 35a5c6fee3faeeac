#pragma once

#include "toolkit/plugin_registry.h"

/// Native half of the RTC video plugin: our stand-in engine on the plugin's channel and the
/// remote video view.
class RtcVideoPlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);
    /// Makes the remote video views; each joins the process's engine.
    static toolkit::PlatformViewFactory viewFactory();
};
